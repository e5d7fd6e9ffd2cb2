#include "core/Log.h"

#include "core/File.h"

namespace {
const char kLogName[] = "trvlog";
} // namespace

uint16_t LogNesting = 0;
// Off until LogInit: before it there is no data folder to write into.
uint8_t LogOff = 1;

bool LogInit()
{
    FileDelete(kLogName);
    LogNesting = 0;
    LogOff = 0;
    return true;
}

void LogDisable() { LogOff = 1; }

void LogWrite(const CString& line)
{
    if (LogOff)
        return;
    // A line logged while this one is being written is dropped.
    LogOff = 1;
    if (FileHandle f = FileOpen(kLogName, kFileAppend)) {
        const char tab = '\t';
        for (uint16_t i = 0; i < LogNesting; ++i)
            FileWrite(&tab, 1, 1, f);
        FileWrite(line.GetText(), 1, static_cast<size_t>(line.GetLength()), f);
        FileWrite("\r\n", 1, 2, f);
        FileClose(f);
    }
    LogOff = 0;
}

void LogWrite(const char* tag, const CString& text) { LogWrite(CString(tag) + ": " + text); }

void LogWrite(const char* tag, const char* text) { LogWrite(CString(tag) + ": " + text); }
