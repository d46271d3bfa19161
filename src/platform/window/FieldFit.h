// Where the play field goes in a window: as large as fits with its shape kept, by a whole factor
// wherever the field fits at least once, so that its big pixels stay sharp; centred, black around.
#pragma once

namespace platform {

struct FieldPlacement {
    int left = 0, top = 0, width = 0, height = 0;
    int factor = 1; // the whole factor, or 0 when the field is shrunk to fit
};

FieldPlacement FitField(int fieldWidth, int fieldHeight, int areaWidth, int areaHeight);

} // namespace platform
