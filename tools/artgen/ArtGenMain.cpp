// tarnvale-artgen [--sheets DIR] SOURCE_ROOT OUT_DIR
// tarnvale-artgen --land MISSION.mis
//
// Draws every picture and synthesises every sound of the default packs from SOURCE_ROOT's
// descriptions (missions, unit folders, the obstacle list) and writes them under OUT_DIR
// (normally SOURCE_ROOT/content), with the list of written files in OUT_DIR/artgen.list.
// Files listed by an earlier run and no longer made are removed; unchanged files are left
// untouched. --sheets also writes one contact sheet a family into DIR, for people to look at.
// --land prints what a mission description's land gives its provinces (rectangles, points,
// neighbours) and how the land measures, for the description's author.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "tools/PngFile.h"
#include "tools/artgen/ArtGen.h"

namespace fs = std::filesystem;

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: tarnvale-artgen [--sheets DIR] SOURCE_ROOT OUT_DIR | --land MISSION.mis\n");
    return 2;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool WriteFile(const fs::path& path, const std::string& bytes)
{
    std::error_code ec;
    if (fs::exists(path, ec) && ReadFile(path) == bytes)
        return true;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

} // namespace

int main(int argc, char** argv)
{
    std::string sheetsDir, source, outDir;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--land" && argc == 3) {
            std::string text = ArtGen::DescribeLand(ReadFile(argv[2]));
            std::fputs(text.c_str(), stdout);
            return text.rfind("refused", 0) == 0 ? 1 : 0;
        }
        if (arg == "--sheets") {
            if (++i >= argc)
                return Usage();
            sheetsDir = argv[i];
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage();
        } else if (source.empty()) {
            source = arg;
        } else if (outDir.empty()) {
            outDir = arg;
        } else {
            return Usage();
        }
    }
    if (source.empty() || outDir.empty())
        return Usage();

    ArtGen::Sources src{source};
    ArtGen::Output out(outDir);
    ArtGen::Sheets sheets;
    ArtGen::Sheets* wanted = sheetsDir.empty() ? nullptr : &sheets;
    ArtGen::MakePalettes(out, wanted);
    ArtGen::MakeMapSprites(out, wanted);
    ArtGen::MakeMaps(src, out, wanted);
    ArtGen::MakeBattleField(src, out, wanted);
    ArtGen::MakeUnits(src, out, wanted);
    ArtGen::MakeSiege(src, out, wanted);
    ArtGen::MakeSounds(src, out);
    ArtGen::MakeWidgetArt(out, wanted);
    ArtGen::MakeRangeArt(out, wanted);
    ArtGen::MakeMainScreenArt(out, wanted);
    ArtGen::MakeFrameArt(out, wanted);
    ArtGen::MakeBattleButtonArt(out, wanted);
    ArtGen::MakeCastleArt(src, out, wanted);
    ArtGen::MakeEndGameArt(out, wanted);
    ArtGen::MakeCovertArt(out, wanted);
    ArtGen::MakeFrontEndArt(out, wanted);
    ArtGen::MakeMapScreenArt(out, wanted);
    ArtGen::MakeSlotArt(out, wanted);
    if (!out.errors.empty()) {
        for (const auto& e : out.errors)
            std::fprintf(stderr, "tarnvale-artgen: %s\n", e.c_str());
        return 1;
    }

    const fs::path root(outDir);
    std::set<std::string> previous;
    {
        std::istringstream list(ReadFile(root / "artgen.list"));
        for (std::string line; std::getline(list, line);)
            if (!line.empty() && line[0] != '#')
                previous.insert(line);
    }
    std::string manifest = "# Files written by tarnvale-artgen (see README); regenerate, never edit.\n";
    for (const auto& [path, bytes] : out.Files()) {
        if (!WriteFile(root / path, bytes)) {
            std::fprintf(stderr, "tarnvale-artgen: cannot write %s\n", (root / path).string().c_str());
            return 1;
        }
        manifest += path + "\n";
        previous.erase(path);
    }
    for (const auto& stale : previous) {
        // Only names the generator itself listed are removed; an empty folder goes with them.
        if (stale.find("..") != std::string::npos || fs::path(stale).is_absolute())
            continue;
        std::error_code ec;
        fs::remove(root / stale, ec);
        fs::path dir = (root / stale).parent_path();
        while (dir != root && fs::is_empty(dir, ec) && !ec) {
            fs::remove(dir, ec);
            dir = dir.parent_path();
        }
    }
    if (!WriteFile(root / "artgen.list", manifest)) {
        std::fprintf(stderr, "tarnvale-artgen: cannot write the file list\n");
        return 1;
    }

    if (wanted) {
        std::error_code ec;
        fs::create_directories(sheetsDir, ec);
        for (const auto& [name, sheet] : sheets) {
            Png::Image img;
            img.width = sheet.w;
            img.height = sheet.h;
            for (size_t i = 0; i < sheet.rgb.size(); i += 3) {
                img.pixels.insert(img.pixels.end(), {sheet.rgb[i], sheet.rgb[i + 1], sheet.rgb[i + 2], 255});
            }
            std::string bytes, error;
            fs::path file = fs::path(sheetsDir) / (name + ".png");
            if (!Png::Encode(img, bytes, error) || !WriteFile(file, bytes)) {
                std::fprintf(stderr, "tarnvale-artgen: cannot write %s %s\n", file.string().c_str(), error.c_str());
                return 1;
            }
        }
    }
    return 0;
}
