// Checks monster pictures before they go into the Monsters folder:
//
//     monster-check [--map OUT.png] [--timing [--images DIR]] FILE...
//
// For each file: what the game reads from its name (number, display name, movement codes and
// what they do), its size, whether it drops in or floats, how many cells each colour role has,
// its weak spots (patches of pure white) and how far apart they are, whether the swordsman can
// climb from the ground on the left and on the right to a stance from which he strikes each of
// them (standing or hanging, and how many bulges he climbs round), how hard each side is, and
// the hollows in its body. Every problem is one line on standard error beginning with the file's
// name; the status is 1 when there is any. --map writes a picture of the monster with every cell
// in the colour of its role, enlarged 3 x 6 as in the game, with the weak spots numbered, the
// stances and overhangs marked, the pockets outlined and the difficulty written in a corner.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiOwner.h"
#include "platform/pictures/PngWriter.h"
#include "platform/runtime/PrintableText.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Text.h"
#include "routeplay/RouteTrial.h"
#include "shell/HeadlessSession.h"
#include "survey/ImagesFolder.h"
#include "survey/MonsterSurvey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#ifndef GAME_IMAGES_DIR
#define GAME_IMAGES_DIR "images"
#endif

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

// Marks over the roles: colours none of the roles has.
constexpr platform::COLORREF kStanceColour = platform::RGB(0, 220, 255);   // cyan
constexpr platform::COLORREF kOverhangColour = platform::RGB(255, 0, 200); // magenta
constexpr platform::COLORREF kPocketColour = platform::RGB(255, 130, 0);   // orange

void Usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: monster-check [--map OUT.png] [--timing [--images DIR]] FILE...\n"
                 "\n"
                 "Reads each monster picture as the game would and says what it is: number,\n"
                 "name, movement codes, size, colour roles, weak spots and whether the swordsman\n"
                 "can climb from the ground on both sides to a stance from which he strikes\n"
                 "each weak spot (standing, or hanging with grip left for a full charge), how\n"
                 "many bulges he must climb round (overhangs), how hard each side is\n"
                 "(Difficulty: seconds hanging + 3 a jump + 5 an overhang + 2 a cell that red\n"
                 "comes closer than 6 + 1 a weak spot + 50 times the share of climbs lost to a\n"
                 "person's timing, with --timing), and the hollows inside the body a moving\n"
                 "monster can push him into (pockets). Each problem is one line on standard\n"
                 "error; the exit status is 1 when there is any.\n"
                 "\n"
                 "  --map OUT.png  also write a map of the cells' roles, enlarged 3 x 6 as in\n"
                 "                 the game, weak spots numbered, stances, overhangs and\n"
                 "                 pockets marked, the difficulty in the top-left corner (with\n"
                 "                 several files, each map's name ends in the monster's file\n"
                 "                 name)\n"
                 "  --timing       also play every route in the game without a screen, 20\n"
                 "                 times with a person's timing (each key press and release\n"
                 "                 0 to 6 frames late), and count on each side how many\n"
                 "                 climbs of its worst route still reach the stance and\n"
                 "                 strike (slow: a minute or more a monster)\n"
                 "  --images DIR   the game's images folder the timing's game needs (default\n"
                 "                 %s)\n"
                 "  --help         show this text\n"
                 "\n"
                 "Map colours: grey body, green grip, yellow flesh, lime grip and flesh, red\n"
                 "red, white weak spots, purple dark (drawn, not solid), black see-through;\n"
                 "cyan stances, magenta overhangs, orange outlines round pockets.\n",
                 game::DefaultImagesFolder(GAME_IMAGES_DIR).c_str());
}

// File names, and the names and messages made of them, may hold bytes that would drive the
// terminal (an ESC sequence in a shared monster's name): they are written out.
void Row(const char* label, const std::string& value) {
    std::printf("  %-14s %s\n", label, platform::PrintableText(value).c_str());
}

std::string Count(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string Side(const MonsterSurvey::WeakSpot& spot, int side) {
    const MonsterSurvey::Route& route = spot.routes[static_cast<std::size_t>(side)];
    if (!route.found) return "no";
    return "yes, " + Count(route.steps.size() - 1, "move", "moves") + ", " +
           (route.stanceFooting ? "stands" : "hangs") + ", " +
           Count(route.overhangs.size(), "overhang", "overhangs");
}

std::string Figure(double figure) {
    if (std::isinf(figure)) return "unreachable";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", figure);
    return text;
}

std::string DifficultyRow(const MonsterSurvey& survey, MonsterSurvey::Side side) {
    const MonsterSurvey::DifficultyParts& parts = survey.DifficultyPartsOf(side);
    char hanging[32];
    std::snprintf(hanging, sizeof hanging, "%.1f s", parts.hangFrames / 50.0);
    std::string text = std::string(side == MonsterSurvey::Side::Left ? "left " : "right ") +
                       Figure(parts.Figure()) + ": ";
    if (parts.unreached > 0)
        text += Count(static_cast<std::size_t>(parts.unreached), "weak spot", "weak spots") +
                " without a route, ";
    text += "hanging " + std::string(hanging) + ", " +
            Count(static_cast<std::size_t>(parts.jumps), "jump", "jumps") + ", " +
            Count(static_cast<std::size_t>(parts.strokes), "stroke", "strokes") + ", " +
            Count(static_cast<std::size_t>(parts.overhangs), "overhang", "overhangs") +
            ", nearest red " +
            (parts.nearestRed < 0
                 ? std::string("none")
                 : Count(static_cast<std::size_t>(parts.nearestRed), "cell", "cells")) +
            ", timing ";
    if (parts.timingReached < 0) return text + "not measured";
    return text + std::to_string(parts.timingReached) + "/" + std::to_string(parts.timingTries);
}

void Report(const MonsterSurvey& survey) {
    std::printf("%s\n", platform::PrintableText(survey.FileName()).c_str());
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
        std::printf("  %4s  %-20s %6s  %-18s %-36s %s\n", "spot", "where", "cells", "nearest",
                    "from the left", "from the right");
    for (std::size_t s = 0; s < spots.size(); ++s) {
        const MonsterSurvey::WeakSpot& spot = spots[s];
        const std::string where = MonsterSurvey::BoxText(spot.topLeft, spot.bottomRight);
        const std::string nearest = spot.nearest < 0
                                        ? "none"
                                        : std::to_string(spot.nearest + 1) + ", " +
                                              std::to_string(spot.separation) + " cells";
        std::printf("  %4zu  %-20s %6zu  %-18s %-36s %s\n", s + 1, where.c_str(), spot.cells.size(),
                    nearest.c_str(), Side(spot, 0).c_str(), Side(spot, 1).c_str());
    }
    for (const MonsterSurvey::Side side : {MonsterSurvey::Side::Left, MonsterSurvey::Side::Right})
        Row("Difficulty", DifficultyRow(survey, side));
    const auto& pockets = survey.Pockets();
    Row("Pockets", std::to_string(pockets.size()) +
                       (pockets.empty() || survey.Moves()
                            ? ""
                            : " (the monster stands still: it cannot push him into them)"));
    for (const MonsterSurvey::Pocket& pocket : pockets)
        std::printf("  %14s %s, %s\n", "",
                    MonsterSurvey::BoxText(pocket.topLeft, pocket.bottomRight).c_str(),
                    Count(static_cast<std::size_t>(pocket.cells), "cell", "cells").c_str());
}

// The cells of a mark, clipped to the map (stances and overhangs may lie beside or above the
// picture, where the map does not go).
void FillCell(platform::Bitmap& map, MonsterSurvey::Cell cell, platform::COLORREF colour) {
    for (int y = std::max(cell.y * kScaleY, 0); y < std::min((cell.y + 1) * kScaleY, map.height);
         ++y)
        for (int x = std::max(cell.x * kScaleX, 0); x < std::min((cell.x + 1) * kScaleX, map.width);
             ++x)
            map.ColourRow(y)[x] = platform::ToPixel(colour);
}

// Chosen: Marks on the map. Stances and overhangs fill their cells, drawn over the labels so that
// none hides; each pocket gets an outline one pixel outside its box, so that the hollow itself
// stays in sight. Stances beside or above the picture lie off the map.
void MarkRoutes(const MonsterSurvey& survey, platform::Bitmap& map) {
    for (const MonsterSurvey::WeakSpot& spot : survey.WeakSpots())
        for (const MonsterSurvey::Route& route : spot.routes) {
            if (!route.found) continue;
            for (const MonsterSurvey::Cell& cell : route.overhangs)
                FillCell(map, cell, kOverhangColour);
            FillCell(map, route.Stance(), kStanceColour);
        }
    const std::uint32_t pocketPixel = platform::ToPixel(kPocketColour);
    const auto plot = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < map.width && y < map.height) map.ColourRow(y)[x] = pocketPixel;
    };
    for (const MonsterSurvey::Pocket& pocket : survey.Pockets()) {
        const int left = pocket.topLeft.x * kScaleX - 1,
                  right = (pocket.bottomRight.x + 1) * kScaleX;
        const int top = pocket.topLeft.y * kScaleY - 1,
                  bottom = (pocket.bottomRight.y + 1) * kScaleY;
        for (int x = left; x <= right; ++x) {
            plot(x, top);
            plot(x, bottom);
        }
        for (int y = top; y <= bottom; ++y) {
            plot(left, y);
            plot(right, y);
        }
    }
}

// Text on a dark-blue label filling box.
void Label(platform::HDC dc, platform::Bitmap& map, platform::RECT box, const std::string& text) {
    for (int y = std::max(box.top, 0); y < std::min<int>(box.bottom, map.height); ++y)
        for (int x = std::max(box.left, 0); x < std::min<int>(box.right, map.width); ++x)
            map.ColourRow(y)[x] = platform::ToPixel(platform::RGB(20, 30, 140));
    map.Touch(std::max(box.top, 0), std::min<int>(box.bottom, map.height));
    platform::DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &box,
                        platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE |
                            platform::DT_NOPREFIX);
}

// Each weak spot's number on a small dark-blue label just right of it (left of it at the
// picture's right edge), so that the white stays in sight; the two difficulty figures on a label
// in the top-left corner.
void WriteLabels(const MonsterSurvey& survey, platform::Bitmap& map) {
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
        Label(dc.get(), map, {left, cy - 10, left + width, cy + 10}, text);
    }
    const std::string difficulty =
        "difficulty: left " + Figure(survey.Difficulty(MonsterSurvey::Side::Left)) + ", right " +
        Figure(survey.Difficulty(MonsterSurvey::Side::Right));
    platform::POINT size{};
    platform::GetTextExtentPoint32A(dc.get(), difficulty.c_str(),
                                    static_cast<int>(difficulty.size()), &size);
    Label(dc.get(), map, {0, 0, size.x + 10, 20}, difficulty);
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
    WriteLabels(survey, *map);
    MarkRoutes(survey, *map);
    map->Touch(0, map->height); // every pixel above was written directly
    platform::SavePng(*map, path);
}

// Chosen: Maps of several monsters. With several files, each map is named after its monster:
// OUT.png becomes OUT-<name>.png.
std::string MapPath(const std::string& out, const std::string& file, bool several) {
    if (!several) return out;
    const std::filesystem::path path = platform::FilePath(out);
    const std::filesystem::path stem = platform::FilePath(file).stem();
    std::filesystem::path name = path.stem();
    name += "-";
    name += stem;
    name += path.extension();
    return platform::PathText(path.parent_path() / name);
}

// Plays each side's routes in a headless game of its own and sets the side's timing from its
// worst route. "" or why the game could not play them.
std::string MeasureTiming(const std::string& file, const std::string& images,
                          MonsterSurvey& survey) {
    game::HeadlessSession session("monster-check");
    std::error_code error;
    std::filesystem::copy(platform::FilePath(images), session.Folder() / "images",
                          std::filesystem::copy_options::recursive, error);
    if (error) return "cannot copy the game's images from '" + images + "': " + error.message();
    routes::RouteTrial trial(session);
    std::string failure;
    try {
        failure = trial.StartHeldStill(file);
    } catch (const platform::RuntimeError& startError) {
        failure = startError.Text();
    }
    if (!failure.empty()) return failure;
    for (const MonsterSurvey::Side side : {MonsterSurvey::Side::Left, MonsterSurvey::Side::Right}) {
        int worst = routes::RouteTrial::kTries;
        for (int s = 0; s < static_cast<int>(survey.WeakSpots().size()); ++s)
            worst = std::min(worst, trial.Reached(survey, s, side));
        survey.SetTiming(side, worst, routes::RouteTrial::kTries);
    }
    return "";
}

} // namespace

int main(int argc, char** argv) {
    std::string mapPath;
    bool timing = false;
    std::string images = game::DefaultImagesFolder(GAME_IMAGES_DIR);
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
        } else if (arg == "--timing") {
            timing = true;
        } else if (arg == "--images") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "monster-check: --images needs a folder\n");
                return 2;
            }
            images = argv[++i];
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
        MonsterSurvey survey = MonsterSurvey::FromFile(files[f]);
        if (timing && survey.NameOk() && survey.PictureOk()) {
            const std::string failure = MeasureTiming(files[f], images, survey);
            if (!failure.empty()) {
                std::fprintf(stderr, "%s: %s\n", platform::PrintableText(files[f]).c_str(),
                             platform::PrintableText(failure).c_str());
                status = 1;
            }
        }
        Report(survey);
        std::fflush(stdout);
        for (const std::string& problem : survey.Problems())
            std::fprintf(stderr, "%s\n", platform::PrintableText(problem).c_str());
        if (!survey.Problems().empty()) status = 1;
        if (!mapPath.empty() && survey.PictureOk()) {
            const std::string path = MapPath(mapPath, files[f], files.size() > 1);
            try {
                WriteMap(survey, path);
                Row("Map", path);
            } catch (const platform::RuntimeError& error) {
                std::fprintf(stderr, "%s: %s\n", platform::PrintableText(files[f]).c_str(),
                             platform::PrintableText(error.Text()).c_str());
                status = 1;
            }
        }
    }
    return status;
}
