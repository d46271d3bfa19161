// Checks monster pictures before they go into the Monsters folder:
//
//     monster-check [--map OUT.png] FILE...
//
// For each file: what the game reads from its name (number, display name, movement codes and
// what they do), its size, whether it drops in or floats, how many cells each colour role has,
// its weak spots (patches of pure white) and how far apart they are, and whether the swordsman
// can climb to each of them from the ground on the left and on the right. Every problem is one
// line on standard error beginning with the file's name; the status is 1 when there is any.
// --map writes a picture of the monster with every cell in the colour of its role, enlarged
// 3 x 6 as in the game, with the weak spots numbered.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiOwner.h"
#include "platform/pictures/PngWriter.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/text/Text.h"
#include "world/MonsterSurvey.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using game::ColourRole;
using game::MonsterSurvey;

constexpr int kScaleX = MonsterSurvey::kCellWidth, kScaleY = MonsterSurvey::kCellHeight;

constexpr ColourRole kRoles[] = {ColourRole::Body,      ColourRole::Grip,       ColourRole::Flesh,
                                 ColourRole::GripFlesh, ColourRole::Red,        ColourRole::White,
                                 ColourRole::Dark,      ColourRole::Transparent};

// The map's colour for each role: plain and far apart, not the picture's own shades.
platform::COLORREF MapColour(ColourRole role) {
    switch (role) {
    case ColourRole::Transparent:
        return platform::RGB(0, 0, 0);
    case ColourRole::Dark:
        return platform::RGB(70, 60, 100);
    case ColourRole::Body:
        return platform::RGB(150, 150, 150);
    case ColourRole::Grip:
        return platform::RGB(40, 190, 60);
    case ColourRole::Flesh:
        return platform::RGB(240, 210, 40);
    case ColourRole::GripFlesh:
        return platform::RGB(170, 230, 30);
    case ColourRole::Red:
        return platform::RGB(230, 20, 20);
    case ColourRole::White:
        return platform::RGB(255, 255, 255);
    }
    return platform::RGB(255, 0, 255);
}

void Usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: monster-check [--map OUT.png] FILE...\n"
                 "\n"
                 "Reads each monster picture as the game would and says what it is: number,\n"
                 "name, movement codes, size, colour roles, weak spots and whether the swordsman\n"
                 "can climb to every weak spot from the ground on both sides. Each problem is one\n"
                 "line on standard error; the exit status is 1 when there is any.\n"
                 "\n"
                 "  --map OUT.png  also write a map of the cells' roles, enlarged 3 x 6 as in\n"
                 "                 the game, weak spots numbered (with several files, each\n"
                 "                 map's name ends in the monster's file name)\n"
                 "  --help         show this text\n"
                 "\n"
                 "Map colours: grey body, green grip, yellow flesh, lime grip and flesh, red\n"
                 "red, white weak spots, purple dark (drawn, not solid), black see-through.\n");
}

void Row(const char* label, const std::string& value) {
    std::printf("  %-14s %s\n", label, value.c_str());
}

std::string Side(const MonsterSurvey::WeakSpot& spot, int side) {
    const MonsterSurvey::Route& route = spot.routes[static_cast<std::size_t>(side)];
    if (!route.found) return "no";
    return "yes, " + std::to_string(route.steps.size() - 1) + " moves";
}

void Report(const MonsterSurvey& survey) {
    std::printf("%s\n", survey.FileName().c_str());
    if (survey.NameOk()) {
        const game::MonsterName& name = survey.Name();
        Row("ID", name.id);
        Row("Name", name.name);
        for (int i = 0; i < 3; ++i) {
            const std::string label = "Code " + std::to_string(i + 1);
            Row(label.c_str(),
                std::to_string(name.moveCodes[static_cast<std::size_t>(i)]) + ": " +
                    MonsterSurvey::MoveCodeMeaning(name.moveCodes[static_cast<std::size_t>(i)]));
        }
    }
    if (!survey.PictureOk()) return;
    Row("Size", std::to_string(survey.Width()) + " x " + std::to_string(survey.Height()) +
                    " cells (" + std::to_string(survey.Width() * kScaleX) + " x " +
                    std::to_string(survey.Height() * kScaleY) + " screen pixels)");
    Row("Arrives", survey.DropsIn() ? "drops in from above (taller than 600 cells)"
                                    : "rises out of the ground");
    if (survey.NameOk())
        Row("Floats", survey.Floating() ? "yes (first code 40 to 49: no gravity)" : "no");
    std::string roles;
    for (const ColourRole role : kRoles) {
        if (!roles.empty()) roles += ", ";
        roles += std::string(game::RoleName(role)) + " " + std::to_string(survey.RoleCount(role));
    }
    Row("Cells", roles);
    const auto& spots = survey.WeakSpots();
    Row("Weak spots", std::to_string(spots.size()));
    if (!spots.empty())
        std::printf("  %4s  %-20s %6s  %-18s %-16s %s\n", "spot", "where", "cells", "nearest",
                    "from the left", "from the right");
    for (std::size_t s = 0; s < spots.size(); ++s) {
        const MonsterSurvey::WeakSpot& spot = spots[s];
        const std::string where =
            "x " + std::to_string(spot.topLeft.x) + "-" + std::to_string(spot.bottomRight.x) +
            ", y " + std::to_string(spot.topLeft.y) + "-" + std::to_string(spot.bottomRight.y);
        const std::string nearest = spot.nearest < 0
                                        ? "none"
                                        : std::to_string(spot.nearest + 1) + ", " +
                                              std::to_string(spot.separation) + " cells";
        std::printf("  %4zu  %-20s %6zu  %-18s %-16s %s\n", s + 1, where.c_str(), spot.cells.size(),
                    nearest.c_str(), Side(spot, 0).c_str(), Side(spot, 1).c_str());
    }
}

// Each weak spot's number on a small dark-blue label just right of it (left of it at the
// picture's right edge), so that the white stays in sight.
void NumberWeakSpots(const MonsterSurvey& survey, platform::Bitmap& map) {
    platform::DcPtr dc(platform::CreateCompatibleDC(nullptr));
    const platform::HGDIOBJ oldBitmap = platform::SelectObject(dc.get(), &map);
    platform::LOGFONTA logFont;
    logFont.lfHeight = -14;
    logFont.lfWeight = platform::FW_BOLD;
    std::strncpy(logFont.lfFaceName, "DejaVu Sans", sizeof logFont.lfFaceName - 1);
    platform::GdiPtr<platform::Font> font(platform::CreateFontIndirectA(&logFont));
    const platform::HGDIOBJ oldFont = platform::SelectObject(dc.get(), font.get());
    platform::SetBkMode(dc.get(), platform::TRANSPARENT);
    platform::SetTextColor(dc.get(), platform::RGB(255, 255, 255));
    const auto& spots = survey.WeakSpots();
    for (std::size_t s = 0; s < spots.size(); ++s) {
        const std::string text = std::to_string(s + 1);
        const int cy = (spots[s].topLeft.y + spots[s].bottomRight.y + 1) * kScaleY / 2;
        const int width = 10 + 8 * static_cast<int>(text.size());
        int left = (spots[s].bottomRight.x + 1) * kScaleX + 2;
        if (left + width > map.width) left = spots[s].topLeft.x * kScaleX - 2 - width;
        platform::RECT box{left, cy - 10, left + width, cy + 10};
        for (int y = std::max(box.top, 0); y < std::min<int>(box.bottom, map.height); ++y)
            for (int x = std::max(box.left, 0); x < std::min<int>(box.right, map.width); ++x)
                map.ColourRow(y)[x] = platform::ToPixel(platform::RGB(20, 30, 140));
        map.Touch(std::max(box.top, 0), std::min<int>(box.bottom, map.height));
        platform::DrawTextA(dc.get(), text.c_str(), static_cast<int>(text.size()), &box,
                            platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE |
                                platform::DT_NOPREFIX);
    }
    platform::SelectObject(dc.get(), oldFont);
    platform::SelectObject(dc.get(), oldBitmap);
}

void WriteMap(const MonsterSurvey& survey, const std::string& path) {
    platform::GdiPtr<platform::Bitmap> map(platform::CreateBitmap(
        survey.Width() * kScaleX, survey.Height() * kScaleY, 1, 32, nullptr));
    if (!map)
        throw platform::RuntimeError(platform::kPlatformError,
                                     "Cannot write '" + path + "': the map is too large");
    for (int y = 0; y < map->height; ++y)
        for (int x = 0; x < map->width; ++x)
            map->ColourRow(y)[x] =
                platform::ToPixel(MapColour(survey.RoleAt(x / kScaleX, y / kScaleY)));
    map->Touch(0, map->height);
    NumberWeakSpots(survey, *map);
    platform::SavePng(*map, path);
}

// Chosen: Maps of several monsters. With several files, each map is named after its monster:
// OUT.png becomes OUT-<name>.png.
std::string MapPath(const std::string& out, const std::string& file, bool several) {
    if (!several) return out;
    const std::filesystem::path path(out);
    const std::string stem = std::filesystem::path(file).stem().string();
    return (path.parent_path() / (path.stem().string() + "-" + stem + path.extension().string()))
        .string();
}

} // namespace

int main(int argc, char** argv) {
    std::string mapPath;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return 0;
        }
        if (arg == "--map") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "monster-check: --map needs a file name\n");
                return 2;
            }
            mapPath = argv[++i];
        } else if (arg.rfind("--", 0) == 0) {
            std::fprintf(stderr, "monster-check: unknown option %s\n", arg.c_str());
            Usage(stderr);
            return 2;
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty()) {
        Usage(stderr);
        return 2;
    }
    int status = 0;
    for (std::size_t f = 0; f < files.size(); ++f) {
        if (f > 0) std::printf("\n");
        const MonsterSurvey survey = MonsterSurvey::FromFile(files[f]);
        Report(survey);
        std::fflush(stdout);
        for (const std::string& problem : survey.Problems())
            std::fprintf(stderr, "%s\n", problem.c_str());
        if (!survey.Problems().empty()) status = 1;
        if (!mapPath.empty() && survey.PictureOk()) {
            const std::string path = MapPath(mapPath, files[f], files.size() > 1);
            try {
                WriteMap(survey, path);
                std::printf("  %-14s %s\n", "Map", path.c_str());
            } catch (const platform::RuntimeError& error) {
                std::fprintf(stderr, "%s: %s\n", files[f].c_str(), error.Text().c_str());
                status = 1;
            }
        }
    }
    return status;
}
