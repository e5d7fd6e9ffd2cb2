#pragma once
// Reads an ini-like text resource line by line: "[section]" lines starting in the first
// column, one value per line, "//" comments. Readers of rules and game data seek a section
// and read its values in a fixed order, each with a default for a missing line.

#include <cstdint>

#include "core/CString.h"
#include "core/ResourceTag.h"
#include "core/TextData.h"

// atoi rules (leading white space, optional sign, decimal digits, the rest ignored, no
// digits give 0), but a value beyond 32 bits is clamped to the nearest 32-bit limit.
int32_t ParseDecimal(const char* text);

class CTextReader : public TextData {
public:
    // Line filters, combined as flags; readers of rules and data pass kAllFilters.
    static constexpr uint32_t kSkipComments = 1; // lines that begin with "//"
    static constexpr uint32_t kSkipEmpty = 2;    // lines empty as stored
    static constexpr uint32_t kCutComments = 4;  // drop "//" and what follows
    static constexpr uint32_t kTrim = 8;         // blanks and tabs at both ends, then one CR or LF
    static constexpr uint32_t kAllFilters = 15;

    CTextReader() = default;
    CTextReader(const CString& path, ResourceTag tag, uint32_t defaultFilter) { Open(path, tag, defaultFilter); }
    ~CTextReader() { Close(); }

    // Loads the text; false (and the reader closed) when the resource is missing.
    bool Open(const CString& path, ResourceTag tag, uint32_t defaultFilter);
    void Close();
    void Rewind() { m_currentLine = 0; }

    // Finds the first line beginning with "[name]" (brackets added when missing, letters
    // in any case) and reads on from the line after it, up to the next section line.
    bool SeekSection(const CString& name);

    // The next line that passes the filter. A section line sets the end flag; inside a
    // sought section it ends the reading (false) and stays to be read again.
    bool ReadLine(CString& out, uint32_t filter);
    bool NextLine(CString& out) { return ReadLine(out, m_defaultFilter); }
    // The next line under all filters as a number, or the default when none is left.
    int32_t ReadInt(int32_t defaultValue);

    bool IsEndReached() const { return m_endReached != 0; }
    int32_t GetCurrentLine() const { return m_currentLine; }

private:
    int32_t m_currentLine = 0;
    uint8_t m_stopAtSection = 0;
    uint8_t m_endReached = 0;
    uint32_t m_defaultFilter = 0;
};
