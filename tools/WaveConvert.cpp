/*
 * Rewrites RIFF/WAVE sound data into a fixed 44-byte header of one "fmt " and one "data" chunk
 * followed by the samples. ConvertWave walks the chunk list, keeps the first "fmt " and "data"
 * chunks, checks the format, then builds a fresh header and copies only whole sample frames.
 * ConvertWaves chooses the items whose extension maps to the "wav" tag and replaces their bytes in
 * place. It stops at the first refusal, so items before that one are already converted.
 */
#include "tools/WaveConvert.h"

#include <cstdint>
#include <cstring>

namespace PackBuilder {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// The sub-format GUID of PCM in an extensible header, after its first two bytes (the tag).
const uint8_t kPcmGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                  0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Little-endian reads. The caller must make sure the bytes exist. Returning uint32_t lets Get32
// shift the high half by 16.
uint32_t Get16(const std::string& s, size_t at) { return uint8_t(s[at]) | (uint32_t(uint8_t(s[at + 1])) << 8); }
uint32_t Get32(const std::string& s, size_t at) { return Get16(s, at) | (Get16(s, at + 2) << 16); }

void Put16(std::string& s, uint32_t v)
{
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}
void Put32(std::string& s, uint32_t v)
{
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// Always returns false, so each refusal fits in one return statement.
bool Refuse(std::string& error, const std::string& why)
{
    error = why;
    return false;
}

} // namespace

bool ConvertWave(const std::string& in, std::string& out, std::string& error)
{
    // Every refusal happens before anything is appended, so `out` is empty whenever the result is
    // false.
    out.clear();
    if (in.size() < 12 || in.compare(0, 4, "RIFF") != 0 || in.compare(8, 4, "WAVE") != 0)
        return Refuse(error, "not a RIFF/WAVE file");

    size_t fmt = 0, fmtSize = 0, data = 0, dataSize = 0;
    bool haveFmt = false, haveData = false;
    // The RIFF size is not trusted; the chunks run to the end of the file.
    for (size_t at = 12; at + 8 <= in.size();) {
        // The loop condition guarantees a full 8-byte chunk header; fewer than 8 trailing bytes
        // are ignored.
        std::string id = in.substr(at, 4);
        // Held in 64 bits so that body + size cannot wrap where size_t is 32 bits.
        uint64_t size = Get32(in, at + 4);
        size_t body = at + 8;
        if (body + size > in.size())
            return Refuse(error, "chunk \"" + id + "\" claims " + std::to_string(size) + " bytes, only " +
                                     std::to_string(in.size() - body) + " follow");
        // Only the first "fmt " and "data" chunks are used; later duplicates are skipped but still
        // bounds-checked.
        if (id == "fmt " && !haveFmt) {
            haveFmt = true;
            fmt = body;
            fmtSize = size_t(size);
        } else if (id == "data" && !haveData) {
            haveData = true;
            data = body;
            dataSize = size_t(size);
        }
        // Example: a body of 7 bytes makes the next chunk start at body + 8. If the last pad byte
        // is missing, the loop simply ends.
        at = body + size_t(size) + (size & 1); // chunks are padded to even sizes
    }
    if (!haveFmt)
        return Refuse(error, "no \"fmt \" chunk");
    if (!haveData)
        return Refuse(error, "no \"data\" chunk");
    // Sixteen bytes cover every field read below, the last being bits per sample at offset 14. The
    // byte rate at offset 8 is ignored and recomputed.
    if (fmtSize < 16)
        return Refuse(error, "\"fmt \" chunk of " + std::to_string(fmtSize) + " bytes is too short");

    uint32_t tag = Get16(in, fmt);
    uint32_t channels = Get16(in, fmt + 2);
    uint32_t rate = Get32(in, fmt + 4);
    uint32_t blockAlign = Get16(in, fmt + 12);
    uint32_t bits = Get16(in, fmt + 14);
    if (tag == kFormatExtensible) {
        // The sub-format tag sits at offset 24 and the compared tail spans offsets 26..39, hence
        // the 40-byte minimum.
        bool pcm = fmtSize >= 40 && Get16(in, fmt + 24) == kFormatPcm &&
                   std::memcmp(in.data() + fmt + 26, kPcmGuidTail, sizeof(kPcmGuidTail)) == 0;
        if (!pcm)
            return Refuse(error, "extensible format whose samples are not PCM");
    } else if (tag != kFormatPcm) {
        return Refuse(error, "format " + std::to_string(tag) + " is not PCM (1)");
    }
    if (channels != 1 && channels != 2)
        return Refuse(error, std::to_string(channels) + " channels; only mono or stereo can be played");
    if (bits != 8 && bits != 16)
        return Refuse(error, std::to_string(bits) + " bits per sample; only 8 or 16 can be played");
    if (rate == 0)
        return Refuse(error, "sample rate 0");
    // Example: 2 channels of 16 bits give a 4-byte frame, and the block alignment must equal it.
    uint32_t frame = channels * bits / 8;
    if (blockAlign != frame)
        return Refuse(error, "block alignment " + std::to_string(blockAlign) + " does not match " +
                                 std::to_string(channels) + " channels of " + std::to_string(bits) + " bits");
    // Example: 44100 Hz with 4-byte frames gives 176400. A rate near UINT32_MAX times 4 would not
    // fit the 32-bit field.
    uint64_t byteRate = uint64_t(rate) * frame;
    if (byteRate > UINT32_MAX)
        return Refuse(error, "sample rate " + std::to_string(rate) + " is too high");

    // A partial frame is dropped. Example: 10 data bytes with 4-byte frames keep 8.
    size_t samples = dataSize - dataSize % frame;
    if (44 + uint64_t(samples) > UINT32_MAX)
        return Refuse(error, "too many samples for one resource");
    out.reserve(44 + samples);
    out += "RIFF";
    // The RIFF size counts everything after its own 8 bytes: 44 - 8 = 36 plus the samples.
    Put32(out, uint32_t(36 + samples));
    out += "WAVEfmt ";
    // Always a plain 16-byte PCM format, even when the source was extensible.
    Put32(out, 16);
    Put16(out, kFormatPcm);
    Put16(out, channels);
    Put32(out, rate);
    Put32(out, uint32_t(byteRate));
    Put16(out, frame);
    Put16(out, bits);
    out += "data";
    Put32(out, uint32_t(samples));
    out.append(in, data, samples);
    return true;
}

bool ConvertWaves(std::vector<Item>& items, std::string& error)
{
    for (Item& item : items) {
        const std::string& p = item.path;
        // The extension is taken from the last path component, so dots in folder names don't
        // count. A name starting with its only dot has no extension.
        size_t slash = p.rfind('/');
        std::string file = slash == std::string::npos ? p : p.substr(slash + 1);
        size_t dot = file.rfind('.');
        if (dot == std::string::npos || dot == 0 || TagForExtension(file.substr(dot + 1)) != "wav")
            continue;
        std::string converted, why;
        // The error is prefixed with the item's path. Items converted earlier in the loop stay
        // converted.
        if (!ConvertWave(item.bytes, converted, why)) {
            error = p + ": " + why;
            return false;
        }
        item.bytes = std::move(converted);
    }
    return true;
}

} // namespace PackBuilder
