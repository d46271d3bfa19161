// Draws one picture from its description and writes it.
#pragma once

#include "Canvas.h"
#include "Description.h"
#include "world/ColourRole.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace content {

// What the game makes of a monster's pixel; a description names the role it means each colour
// to have, and the maker refuses a colour that the game would read otherwise.
using Role = game::ColourRole;

class Painter {
public:
    explicit Painter(Description description);
    ~Painter();

    // Draws the picture and writes it under `root` (GIF, or PNG for a .png name); returns the
    // file written. Throws std::runtime_error naming the description and line on any mistake.
    std::filesystem::path Make(const std::filesystem::path& root);

private:
    void Run(const Statement& statement);
    void Draw(const Statement& statement, int mirrorX, int flipY);
    void Check() const;

    std::string Where(const Statement& statement) const;
    int Int(const Statement& statement, std::size_t index) const;
    POINT Point(const Statement& statement, std::size_t index) const;
    COLORREF Colour(const Statement& statement, std::size_t index) const;
    const std::string& Word(const Statement& statement, std::size_t index) const;

    Description description_;
    std::string output_;
    std::unique_ptr<Canvas> canvas_;
    std::map<std::string, COLORREF> colours_;
    std::map<COLORREF, Role> roles_;
    bool checkTiles_ = false;
    long transparent_ = -1;
    struct Peak {
        int x, top, halfWidth;
    };
    std::vector<Peak> peaks_;
};

} // namespace content
