// Names with a counter.
#include "shell/vrdappendnumber.h"

#include <cstring>

// Collects the digits lowest first and writes them back reversed, so "Book" with 12 gives
// "Book12"; room leaves out the ending 0, and memmove lets text be destination itself.
void VRDAppendNumber(char* destination, uint16_t room, const char* text, uint16_t number)
{
    char digits[6];
    int count = 0;
    do {
        digits[count++] = char('0' + number % 10);
        number = uint16_t(number / 10);
    } while (number);
    const size_t length = std::strlen(text);
    std::memmove(destination, text, length + 1);
    if (length + size_t(count) > room) return;
    for (int i = 0; i < count; ++i) destination[length + size_t(i)] = digits[count - 1 - i];
    destination[length + size_t(count)] = 0;
}
