// The DQA trace log: each line appended to the file that the environment variable VYN_DQA_LOG
// names, the file opened and closed for every line.
#include "core/dbase/dqc/dqc.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

void DQALogPrintf(const char* format, ...)
{
    const char* name = std::getenv("VYN_DQA_LOG");
    if (!name || !*name) return;
    FILE* log = std::fopen(name, "a");
    if (!log) {
        std::fprintf(stderr, "\n\nProgram abort. Unable to open the DQA log file \"%.255s\". \n\n", name);
        return;
    }
    char line[264];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    std::fputs(line, log);
    std::fputs("\n", log);
    std::fclose(log);
}
