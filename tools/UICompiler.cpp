/*
 * Compiles a TAB-indented UI description into two blobs: a pool of zero-terminated strings and a
 * node table. Compiler reads the text line by line. Each line that is neither blank nor a comment
 * becomes one node, whose depth is its number of leading TABs; it holds a name and an optional
 * list of values in parentheses. Each value is a 16-bit number or the pool offset of a quoted
 * string. Finish then derives each node's subtree size from the depths and writes the table.
 * ConvertUIDescriptions replaces each ".ui" item with a ".uit" pool item and a ".uib" table item.
 * Errors name the file and, where there is one, the line.
 */
#include "tools/UICompiler.h"

#include <map>

#include "core/PackFormat.h"

namespace UICompiler {

namespace {

// The pool and table sizes and the node count must each fit 16 bits; the value count and depth are
// each written as one byte.
constexpr size_t kMaxBytes = 65535;
constexpr size_t kMaxNodes = 65535;
constexpr size_t kMaxValues = 255;
constexpr int kMaxDepth = 255;

// depth is the count of leading TABs; name is a pool offset; values hold numbers or pool offsets;
// subtree counts this node and all nodes below it.
struct Node {
    int depth = 0;
    uint16_t name = 0;
    std::vector<uint16_t> values;
    size_t subtree = 1;
};

bool IsNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

class Compiler {
public:
    Compiler(const std::string& fileName, std::string& error) : m_file(fileName), m_error(error)
    {
        // Offset 0 holds the empty string, so "" values and the pool's start share it.
        m_pool.push_back('\0'); // "" at offset 0
        m_offsets[std::string()] = 0;
    }

    bool Run(const std::string& text, Output& out)
    {
        size_t start = 0;
        // Using <= makes one more pass past the last '\n': text ending in LF yields a final empty
        // line, and empty text yields one empty line. Line skips both, and empty text compiles to
        // zero nodes.
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            std::string line = text.substr(start, end - start);
            // Lines may end in LF or CR LF; the CR is dropped before parsing.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            ++m_line;
            if (!Line(line))
                return false;
            start = end + 1;
        }
        return Finish(out);
    }

private:
    bool Fail(const std::string& reason)
    {
        m_error = m_file + ":" + std::to_string(m_line) + ": " + reason;
        return false;
    }

    // Each distinct string is stored once, and later uses get the stored offset back. Adding
    // "button" to the initial one-byte pool gives offset 1 and a pool of 8 bytes.
    bool AddString(const std::string& s, uint16_t& offset)
    {
        auto it = m_offsets.find(s);
        if (it != m_offsets.end()) {
            offset = it->second;
            return true;
        }
        // The offset must fit in 16 bits and the pool in 65535 bytes.
        if (m_pool.size() + s.size() + 1 > kMaxBytes)
            return Fail("the string pool would pass 65535 bytes");
        offset = uint16_t(m_pool.size());
        m_pool += s;
        m_pool.push_back('\0');
        m_offsets.emplace(s, offset);
        return true;
    }

    bool Line(const std::string& line)
    {
        size_t pos = 0;
        // Only TABs count as indentation; the depth is their count.
        while (pos < line.size() && line[pos] == '\t')
            ++pos;
        size_t rest = line.find_first_not_of(" \t", pos);
        if (rest == std::string::npos)
            return true; // empty
        // A comment line must start with "//" straight after the indentation.
        if (line.compare(rest, 2, "//") == 0)
            return true;
        // For example "\t  name" is refused, since blanks follow the TAB before the name.
        if (rest != pos)
            return Fail("blanks in the indentation (indent with TABs only)");
        int depth = int(pos);
        if (m_nodes.empty() && depth != 0)
            return Fail("the first node is indented");
        // A node may be at most one level deeper than the node before it but may return up any
        // number of levels: depths 0 then 2 are refused.
        if (!m_nodes.empty() && depth > m_lastDepth + 1)
            return Fail("indented more than one level below the node above");
        if (depth > kMaxDepth)
            return Fail("nested deeper than 255 levels");
        // Checked before the node is added, so at most 65535 nodes are ever stored.
        if (m_nodes.size() >= kMaxNodes)
            return Fail("more than 65535 nodes");

        size_t nameEnd = pos;
        while (nameEnd < line.size() && IsNameChar(line[nameEnd]))
            ++nameEnd;
        if (nameEnd == pos)
            return Fail("a node name (letters, digits and \"_\") expected");
        Node node;
        node.depth = depth;
        if (!AddString(line.substr(pos, nameEnd - pos), node.name))
            return false;
        pos = nameEnd;
        while (pos < line.size() && IsBlank(line[pos]))
            ++pos;
        // After the name and any blanks, only the end of line or '(' may follow, so "name x" is
        // refused.
        if (pos < line.size()) {
            if (line[pos] != '(')
                return Fail("bad character '" + std::string(1, line[pos]) + "' in the node name");
            if (!Values(line, pos + 1, node.values))
                return false;
        }
        m_lastDepth = depth;
        m_nodes.push_back(std::move(node));
        return true;
    }

    // Parses "v, v, ...)" from pos; nothing but blanks may follow the ")".
    bool Values(const std::string& line, size_t pos, std::vector<uint16_t>& values)
    {
        auto skip = [&] {
            while (pos < line.size() && IsBlank(line[pos]))
                ++pos;
        };
        skip();
        // "()" gives an empty value list.
        if (pos < line.size() && line[pos] == ')') {
            ++pos;
        } else {
            while (true) {
                skip();
                if (pos >= line.size())
                    return Fail("missing \")\"");
                uint16_t value = 0;
                if (!Value(line, pos, value))
                    return false;
                // The 256th value is refused; 255 still fit the one-byte count.
                if (values.size() >= kMaxValues)
                    return Fail("more than 255 values");
                values.push_back(value);
                skip();
                if (pos >= line.size())
                    return Fail("missing \")\"");
                if (line[pos] == ')') {
                    ++pos;
                    break;
                }
                if (line[pos] != ',')
                    return Fail("\",\" or \")\" expected after value " + std::to_string(values.size()));
                ++pos;
            }
        }
        skip();
        if (pos < line.size())
            return Fail("text after \")\"");
        return true;
    }

    // The first character picks the kind: a quote starts a string, a minus or digit starts a
    // number, and anything else is refused.
    bool Value(const std::string& line, size_t& pos, uint16_t& value)
    {
        char c = line[pos];
        if (c == '"')
            return String(line, pos, value);
        if (c == '-' || (c >= '0' && c <= '9'))
            return Number(line, pos, value);
        size_t end = pos;
        while (end < line.size() && IsNameChar(line[end]))
            ++end;
        // At least one character is shown, so a stray "+" is reported as "+".
        std::string word = line.substr(pos, end > pos ? end - pos : 1);
        return Fail("unknown value \"" + word + "\" (a number or a string in double quotes expected)");
    }

    bool Number(const std::string& line, size_t& pos, uint16_t& value)
    {
        size_t start = pos;
        bool negative = line[pos] == '-';
        if (negative)
            ++pos;
        size_t digits = pos;
        int64_t n = 0;
        while (pos < line.size() && line[pos] >= '0' && line[pos] <= '9') {
            // Accumulation stops once n passes 65536, so very long digit strings cannot overflow;
            // such values are still refused by the range check below.
            if (n <= 65536)
                n = n * 10 + (line[pos] - '0');
            ++pos;
        }
        // Digits must end at a character that cannot be part of a name, so "12px" and a lone "-"
        // are refused.
        if (pos == digits || (pos < line.size() && IsNameChar(line[pos]))) {
            while (pos < line.size() && IsNameChar(line[pos]))
                ++pos;
            return Fail("bad number \"" + line.substr(start, pos - start) + "\"");
        }
        if (negative)
            n = -n;
        if (n < -32768 || n > 65535)
            return Fail("number " + line.substr(start, pos - start) + " out of range (-32768..65535)");
        // Negative values are stored in two's complement, so -1 and 65535 give the same stored
        // value.
        value = uint16_t(n);
        return true;
    }

    bool String(const std::string& line, size_t& pos, uint16_t& value)
    {
        std::string s;
        ++pos;
        while (true) {
            if (pos >= line.size())
                return Fail("string not closed");
            char c = line[pos++];
            if (c == '"')
                break;
            if (c != '\\') {
                s.push_back(c);
                continue;
            }
            if (pos >= line.size())
                return Fail("string not closed");
            char e = line[pos++];
            // Only these five escapes exist; any other backslash pair is refused.
            switch (e) {
            case '\\': s.push_back('\\'); break;
            case '"': s.push_back('"'); break;
            case 'n': s.push_back('\n'); break;
            case 'r': s.push_back('\r'); break;
            case 't': s.push_back('\t'); break;
            default: return Fail(std::string("bad escape \"\\") + e + "\" in a string");
            }
        }
        // A zero byte would end the string in the pool.
        if (s.find('\0') != std::string::npos)
            return Fail("a zero byte in a string");
        return AddString(s, value);
    }

    bool Finish(Output& out)
    {
        // Subtree sizes: each node's subtree runs to the next node at its depth or above.
        std::vector<size_t> open; // indexes of the nodes whose subtree is still open
        // A new node closes every open node at its depth or deeper. Depths 0, 1, 1, 0 give subtree
        // sizes 3, 1, 1, 1.
        for (size_t i = 0; i < m_nodes.size(); ++i) {
            while (!open.empty() && m_nodes[open.back()].depth >= m_nodes[i].depth) {
                m_nodes[open.back()].subtree = i - open.back();
                open.pop_back();
            }
            open.push_back(i);
        }
        // Nodes still open at the end run to the last node.
        for (size_t i : open)
            m_nodes[i].subtree = m_nodes.size() - i;

        // The table starts with the 16-bit node count. Each node then takes 6 bytes plus 2 per
        // value: subtree, depth, value count, name offset, then the values.
        std::string table(2, '\0');
        PackFormat::WriteU16(reinterpret_cast<uint8_t*>(&table[0]), uint16_t(m_nodes.size()));
        for (size_t i = 0; i < m_nodes.size(); ++i) {
            const Node& n = m_nodes[i];
            size_t at = table.size();
            if (at + 6 + 2 * n.values.size() > kMaxBytes) {
                // This limit belongs to no single line, so the message is built without a line
                // number.
                m_line = 0;
                m_error = m_file + ": the node table would pass 65535 bytes (at node " +
                          std::to_string(i + 1) + ")";
                return false;
            }
            table.resize(at + 6 + 2 * n.values.size());
            auto* p = reinterpret_cast<uint8_t*>(&table[at]);
            // The subtree size never exceeds the node count, which is at most 65535, so it fits.
            PackFormat::WriteU16(p, uint16_t(n.subtree));
            p[2] = uint8_t(n.depth);
            p[3] = uint8_t(n.values.size());
            PackFormat::WriteU16(p + 4, n.name);
            for (size_t k = 0; k < n.values.size(); ++k)
                PackFormat::WriteU16(p + 6 + 2 * k, n.values[k]);
        }
        out.pool = std::move(m_pool);
        out.table = std::move(table);
        return true;
    }

    // References to the caller's strings; Compiler is used only as a temporary inside Compile,
    // which outlives neither.
    const std::string& m_file;
    std::string& m_error;
    std::string m_pool;
    std::map<std::string, uint16_t> m_offsets;
    std::vector<Node> m_nodes;
    // The depth of the last node stored, used for the one-level indentation rule.
    int m_lastDepth = 0;
    int m_line = 0;
};

} // namespace

bool Compile(const std::string& text, const std::string& fileName, Output& out, std::string& error)
{
    // Both outputs are cleared first, and out receives the result only on success, so a failure
    // leaves it empty.
    out = Output();
    error.clear();
    Output result;
    if (!Compiler(fileName, error).Run(text, result))
        return false;
    out = std::move(result);
    return true;
}

} // namespace UICompiler

namespace PackBuilder {

bool ConvertUIDescriptions(std::vector<Item>& items, std::string& error)
{
    // Everything is compiled before the items change, so a refusal leaves them as they were.
    std::vector<std::pair<size_t, UICompiler::Output>> compiled;
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string& path = items[i].path;
        // The ".ui" test ignores case, and the path must have at least one character before the
        // extension.
        if (path.size() <= 3 || LowerAscii(path.substr(path.size() - 3)) != ".ui")
            continue;
        UICompiler::Output pair;
        if (!UICompiler::Compile(items[i].bytes, path, pair, error))
            return false;
        compiled.emplace_back(i, std::move(pair));
    }
    if (compiled.empty())
        return true;
    std::vector<Item> out;
    out.reserve(items.size() + compiled.size());
    size_t next = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        // compiled is in ascending item order, so one forward pass merges it into the list.
        if (next < compiled.size() && compiled[next].first == i) {
            // "menus/main.ui" becomes "menus/main.uit" and "menus/main.uib", taking its place in
            // the list.
            std::string stem = items[i].path.substr(0, items[i].path.size() - 3);
            out.push_back({stem + ".uit", std::move(compiled[next].second.pool)});
            out.push_back({stem + ".uib", std::move(compiled[next].second.table)});
            ++next;
        } else {
            out.push_back(std::move(items[i]));
        }
    }
    items = std::move(out);
    return true;
}

} // namespace PackBuilder
