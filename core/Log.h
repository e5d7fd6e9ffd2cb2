#pragma once
// The log "trvlog.sav" in the data folder: one line per call, reopened for every line so
// that everything before a crash is on disk. Each line is one TAB per nesting level, the
// line's bytes and CR LF.

#include <cstdint>

#include "core/CString.h"

extern uint16_t LogNesting; // raised and lowered around nested start-up steps
extern uint8_t LogOff;      // 1 while off (also while a line is being written)

// Deletes the old log and turns logging on at nesting 0.
bool LogInit();
void LogDisable();
void LogWrite(const CString& line);
// tag + ": " + text, the form every writer uses ("MAIN: Starting core...").
void LogWrite(const char* tag, const CString& text);
void LogWrite(const char* tag, const char* text);
