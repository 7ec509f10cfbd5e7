/*
 * Turns source text into the flat list of tokens that the rest of the compiler reads. SELex
 * empties the list and starts a Lexer, whose loop looks at the first character of each token and
 * passes names, numbers and quoted texts to helpers that move the same cursor. The last token
 * already in the list settles characters with more than one meaning, such as a point or a #, so
 * tokens must be pushed strictly in source order. Line breaks and colons both become End tokens,
 * and a successful run closes with an End and an Eof. The first error stops the run and reports
 * where the faulty token starts.
 */
#include <cmath>

#include "script/engine/lang/seerrors.h"
#include "script/engine/lang/selex_internal.h"
#include "script/engine/lang/semodule_internal.h"

namespace {

// Every code unit from 0x80 up counts as a letter, so names in other scripts need no table.
bool IsNameStart(char16_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}
bool IsNameChar(char16_t c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }
bool IsDigit(char16_t c) { return c >= '0' && c <= '9'; }
bool IsSuffix(char16_t c) { return c == '%' || c == '&' || c == '!' || c == '#' || c == '@' || c == '$'; }

class Lexer {
public:
    Lexer(std::u16string_view s, std::vector<SEToken>* out, SESyntaxError* e) : s_(s), out_(out), error_(e) {}

    // Each turn pushes one token or skips a comment or continuation. On false the tokens read so
    // far stay in the list.
    bool Run()
    {
        while (i_ < s_.size()) {
            char16_t c = s_[i_];
            bool space = false;
            while (c == ' ' || c == '\t' || c == 0xA0) {
                Advance();
                space = true;
                if (i_ >= s_.size()) return Finish();
                c = s_[i_];
            }
            // An underscore continues the line only after a blank and directly before a line break
            // or the end of the source; otherwise it starts a name. No End is pushed, so the
            // statement runs on, but the line is still counted.
            if (c == '_' && (i_ + 1 >= s_.size() || s_[i_ + 1] == '\r' || s_[i_ + 1] == '\n') && space) {
                Advance();  // a continuation joins the next line
                if (i_ < s_.size() && s_[i_] == '\r') Advance();
                if (i_ < s_.size() && s_[i_] == '\n') Advance();
                NewLine();
                continue;
            }
            SEToken t;
            t.line = line_;
            t.column = column_;
            // False only for a token that directly touches an operand, as the parenthesis in f(x)
            // does. At the start of a statement or after an operator it is true even without a
            // blank.
            t.spaceBefore = space || !AfterOperand();
            if (c == '\r' || c == '\n') {
                Advance();
                // CR LF is one break and gives one End. An empty line still gives an End of its
                // own.
                if (c == '\r' && i_ < s_.size() && s_[i_] == '\n') Advance();
                NewLine();
                t.kind = SETok::End;
                t.text = u"\n";
                Push(std::move(t));
                continue;
            }
            if (c == '\'') {
                // Stops before the line break, so the next turn pushes the End that closes the
                // statement.
                SkipLine();
                continue;
            }
            if (IsNameStart(c)) {
                if (!Name(&t)) return false;
                // Rem opens a comment only as the first word of a statement and without a type
                // suffix; elsewhere it is an ordinary name.
                if (t.lower == u"rem" && !t.suffix && AtStatementStart()) {
                    SkipLine();
                    continue;
                }
                Push(std::move(t));
                continue;
            }
            // A point starts a number only where no operand stands before it: .5 after an equals
            // sign is a number, but the point right after a name is an operator.
            if (IsDigit(c) || (c == '.' && i_ + 1 < s_.size() && IsDigit(s_[i_ + 1]) && !AfterOperand()) ||
                (c == '&' && i_ + 1 < s_.size() &&
                 (s_[i_ + 1] == 'H' || s_[i_ + 1] == 'h' || s_[i_ + 1] == 'O' || s_[i_ + 1] == 'o'))) {
                if (!Number(&t)) return false;
                Push(std::move(t));
                continue;
            }
            if (c == '"' || c == '|') {
                if (!Quoted(&t, c)) return false;
                Push(std::move(t));
                continue;
            }
            if (c == '#' && !AfterOperand()) {
                size_t j = i_ + 1;
                while (j < s_.size() && s_[j] != '#' && s_[j] != '\r' && s_[j] != '\n') ++j;
                // The closing # must be on the same line. The text between the marks is kept as it
                // stands and not checked as a date here.
                if (j >= s_.size() || s_[j] != '#') return Fail(kSESynLiteral, t);
                t.kind = SETok::Date;
                t.text = std::u16string(s_.substr(i_ + 1, j - i_ - 1));
                while (i_ <= j) Advance();
                Push(std::move(t));
                continue;
            }
            if (c == '[') {
                t.kind = SETok::Bracket;
                Advance();
                for (;;) {
                    if (i_ >= s_.size() || s_[i_] == '\r' || s_[i_] == '\n') return Fail(kSESynLiteral, t);
                    char16_t d = s_[i_];
                    Advance();
                    // A doubled bracket of either kind stands for one, a single opening bracket is
                    // kept, and a single closing one ends the name: [a]]b] gives a]b.
                    if (d == '[' || d == ']') {
                        if (i_ < s_.size() && s_[i_] == d) {
                            Advance();
                        } else if (d == ']') {
                            break;
                        }
                    }
                    t.text += d;
                }
                Push(std::move(t));
                continue;
            }
            if (c == '$' && i_ + 1 < s_.size() && IsNameStart(s_[i_ + 1])) {
                Advance();
                // The $ is dropped from the text, and the token's kind records it.
                t.kind = SETok::Dollar;
                while (i_ < s_.size() && IsNameChar(s_[i_])) {
                    t.text += s_[i_];
                    Advance();
                }
                Push(std::move(t));
                continue;
            }
            t.kind = SETok::Op;
            // Pairs are tried before single characters. Otherwise := would be split and its colon
            // would end the statement.
            static const char16_t* const kTwo[] = {u"<>", u"<=", u">=", u":="};
            for (const char16_t* two : kTwo)
                if (s_.substr(i_, 2) == two) t.text = two;
            if (t.text.empty()) {
                if (std::u16string_view(u"+-*/\\^&=<>(),.;:").find(c) == std::u16string_view::npos)
                    return Fail(kSESynCharacter, t);
                t.text = std::u16string(1, c);
            }
            for (size_t k = 0; k < t.text.size(); ++k) Advance();
            if (t.text == u":") {
                // The text stays ":", so a colon can still be told from a line break, whose text
                // is a newline.
                t.kind = SETok::End;
            }
            Push(std::move(t));
        }
        return Finish();
    }

private:
    // Moves by one UTF-16 unit and never changes the line; code that passes a line break must call
    // NewLine afterwards.
    void Advance()
    {
        ++i_;
        ++column_;
    }
    void NewLine()
    {
        ++line_;
        column_ = 1;
    }
    void Push(SEToken t) { out_->push_back(std::move(t)); }
    bool AtStatementStart() const { return out_->empty() || out_->back().kind == SETok::End; }
    // After a name, a literal or ')' a '#' is a type suffix or an operator, and '.' a member.
    bool AfterOperand() const
    {
        if (out_->empty()) return false;
        const SEToken& b = out_->back();
        return b.kind == SETok::Name || b.kind == SETok::Bracket || b.kind == SETok::Number ||
               b.kind == SETok::Text || (b.kind == SETok::Op && b.text == u")");
    }
    void SkipLine()
    {
        while (i_ < s_.size() && s_[i_] != '\r' && s_[i_] != '\n') Advance();
    }
    // Takes the place from the token, not from the cursor, so an unclosed text is reported where
    // it opens.
    bool Fail(uint32_t number, const SEToken& at)
    {
        error_->number = number;
        error_->line = at.line;
        error_->column = at.column;
        return false;
    }
    // The extra End closes a last statement that has no line break after it. Even an empty source
    // yields End and Eof.
    bool Finish()
    {
        SEToken t;
        t.kind = SETok::End;
        t.text = u"\n";
        t.line = line_;
        t.column = column_;
        Push(t);
        t.kind = SETok::Eof;
        Push(std::move(t));
        return true;
    }

    // Keeps the spelling in text and a lowered copy in lower, which keyword tests such as the one
    // for Rem compare against.
    bool Name(SEToken* t)
    {
        t->kind = SETok::Name;
        while (i_ < s_.size() && IsNameChar(s_[i_])) {
            t->text += s_[i_];
            Advance();
        }
        t->lower = SELower(t->text);
        // A suffix touches the name and no operand follows it: "a&b" and "a&\"x\"" join texts.
        if (i_ < s_.size() && IsSuffix(s_[i_])) {
            // At the end of the source a blank stands in for the next character, so a final suffix
            // is still accepted.
            char16_t next = i_ + 1 < s_.size() ? s_[i_ + 1] : u' ';
            if (!IsNameChar(next) && next != '"' && next != '[') {
                t->suffix = s_[i_];
                Advance();
            }
        }
        return true;
    }

    // Reads an unsigned literal, since a minus is an operator token of its own, and picks the
    // value's type from its suffix, form and size.
    bool Number(SEToken* t)
    {
        t->kind = SETok::Number;
        if (s_[i_] == '&') {
            Advance();
            // Run has already seen an H or O after the &, so this read stays inside the source.
            int base = (s_[i_] == 'H' || s_[i_] == 'h') ? 16 : 8;
            Advance();
            uint64_t v = 0;
            size_t digits = 0;
            while (i_ < s_.size()) {
                char16_t c = s_[i_];
                // 99 lies above both bases, so any other character ends the digits, as an 8 or 9
                // does in an octal number.
                int d = IsDigit(c)               ? c - '0'
                        : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                        : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                 : 99;
                if (d >= base) break;
                v = v * base + d;
                // Checked after each digit, so v cannot overflow its 64 bits however long the
                // literal is.
                if (v > 0xFFFFFFFFull) return Fail(kSESynLiteral, *t);
                Advance();
                ++digits;
            }
            if (!digits) return Fail(kSESynLiteral, *t);
            // Up to four hex digits wrap into 16 signed bits unless & follows: &HFFFF is -1,
            // &HFFFF& is 65535 and &HFFFFFFFF is the Long -1.
            bool isLong = v > 0xFFFF || (i_ < s_.size() && s_[i_] == '&');
            if (i_ < s_.size() && (s_[i_] == '&' || s_[i_] == '%')) Advance();
            t->value.type = isLong ? SEType::Long : SEType::Integer;
            t->value.integer = isLong ? static_cast<int32_t>(static_cast<uint32_t>(v))
                                      : static_cast<int16_t>(static_cast<uint16_t>(v));
            return true;
        }
        std::string text;
        bool real = false;
        while (i_ < s_.size() && (IsDigit(s_[i_]) || s_[i_] == '.')) {
            if (s_[i_] == '.') {
                if (real) return Fail(kSESynLiteral, *t);
                real = true;
            }
            text += static_cast<char>(s_[i_]);
            Advance();
        }
        if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E' || s_[i_] == 'd' || s_[i_] == 'D')) {
            size_t j = i_ + 1;
            if (j < s_.size() && (s_[j] == '+' || s_[j] == '-')) ++j;
            // The letter belongs to the number only if digits follow, with or without a sign;
            // otherwise it is left for the next token.
            if (j < s_.size() && IsDigit(s_[j])) {
                // A d exponent is written as e, the form strtod understands: 1d5 is read as 1e5.
                text += 'e';
                Advance();
                if (s_[i_] == '+' || s_[i_] == '-') {
                    text += static_cast<char>(s_[i_]);
                    Advance();
                }
                while (i_ < s_.size() && IsDigit(s_[i_])) {
                    text += static_cast<char>(s_[i_]);
                    Advance();
                }
                // An exponent makes a Double even of a whole value, so 1e3 is not an Integer.
                real = true;
            }
        }
        double v = std::strtod(text.c_str(), nullptr);
        // A literal too large for a double, such as 1e999, becomes infinite and is refused.
        if (!std::isfinite(v)) return Fail(kSESynLiteral, *t);
        char16_t suffix = i_ < s_.size() && IsSuffix(s_[i_]) && s_[i_] != '$' ? s_[i_] : 0;
        // An & followed by a blank stays in the source as the operator that joins texts.
        if (suffix == '&' && i_ + 1 < s_.size() && s_[i_ + 1] == ' ') suffix = 0;
        if (suffix) Advance();
        if (suffix == '!') {
            t->value = SEMakeDouble(v);
            t->value.type = SEType::Single;
            // Rounded to single precision at once, so the value holds what a Single can represent.
            t->value.real = static_cast<float>(v);
        } else if (suffix == '@') {
            t->value.type = SEType::Currency;
            // Currency counts ten-thousandths: 1.5@ is stored as 15000.
            t->value.integer = std::llround(v * 10000.0);
        } else if (real || suffix == '#' || v > 2147483647.0) {
            // Without a suffix, whole numbers take the smallest type that fits: 32767 is an
            // Integer, 32768 a Long and 2147483648 a Double.
            t->value = SEMakeDouble(v);
        } else if (v > 32767 || suffix == '&') {
            t->value = SEMakeLong(static_cast<int64_t>(v));
        } else {
            t->value.type = SEType::Integer;
            t->value.integer = static_cast<int64_t>(v);
        }
        return true;
    }

    // Reads up to the closing mark; a doubled mark stands for one. Text in double quotes must
    // close on its line, while text between bars may span lines and keeps its line breaks.
    bool Quoted(SEToken* t, char16_t mark)
    {
        t->kind = SETok::Text;
        Advance();
        for (;;) {
            if (i_ >= s_.size()) return Fail(kSESynLiteral, *t);
            char16_t c = s_[i_];
            if (mark == '"' && (c == '\r' || c == '\n')) return Fail(kSESynLiteral, *t);
            Advance();
            // In CR LF only the LF counts, so the pair adds one line; a lone CR counts by itself.
            if (c == '\n' || (c == '\r' && !(i_ < s_.size() && s_[i_] == '\n'))) NewLine();
            if (c == mark) {
                if (i_ < s_.size() && s_[i_] == mark) {
                    Advance();
                } else {
                    break;
                }
            }
            t->text += c;
        }
        return true;
    }

    // Only a view: the source must outlive the run. The tokens hold their own copies of the text.
    std::u16string_view s_;
    std::vector<SEToken>* out_;
    SESyntaxError* error_;
    // The cursor; line_ and column_ give the place of s_[i_], both counted from 1.
    size_t i_ = 0;
    uint32_t line_ = 1, column_ = 1;
};

}  // namespace

// Earlier contents of out are dropped. error is written only when the result is false.
bool SELex(std::u16string_view source, std::vector<SEToken>* out, SESyntaxError* error)
{
    out->clear();
    return Lexer(source, out, error).Run();
}
