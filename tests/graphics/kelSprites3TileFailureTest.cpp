// A tiled sprite one of whose tiles cannot be made: the error reaches the caller and the set is
// left empty, so that nothing later reads a tile that is not there.
//
// A tile of at most 180 x 180 pixels fails only when memory runs out, so this file replaces the
// program's operator new (for the whole graphics test program) with one that forwards to malloc
// and, when armed, refuses one allocation of a chosen size, as an exhausted heap would.
#include "graphics/kelSprites3.h"

#include "graphics/SpriteTestSupport.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/runtime/RuntimeError.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

// The size of the one allocation to refuse; 0 when disarmed.
std::size_t gRefuseSize = 0;

void* Allocate(std::size_t size) {
    if (gRefuseSize != 0 && size == gRefuseSize) {
        gRefuseSize = 0;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

using namespace platform;
using namespace game;
using testing_support::Backdrop;
using testing_support::Canvas;

namespace {

TEST(TiledSpriteTileFailure, LeavesTheSetEmptyAndTheErrorReachesTheCaller) {
    Canvas canvas(500, 120);
    const int live = GdiLiveObjects();
    kelSprites3 set;
    set.Initialize(true, 100, 100, nullptr);
    // 437 x 91: tiles of 180, 180 and 77 columns by 91 rows. Refuse the colour image of the last,
    // 77 x 91 pixels of 4 bytes, a size no other allocation here has.
    gRefuseSize = std::size_t{77} * 91 * 4;
    try {
        set.Initialize(true, 437, 91, nullptr);
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.Number(), kErrorVideoMemory);
        EXPECT_EQ(error.Text(), kVideoMemoryText);
    }
    EXPECT_EQ(gRefuseSize, 0u) << "the refused allocation was never asked for";
    gRefuseSize = 0;
    EXPECT_EQ(set.CountX(), 0);
    EXPECT_EQ(set.CountY(), 0);
    EXPECT_EQ(GdiLiveObjects(), live);
    // Every later call finds an empty set.
    EXPECT_EQ(set.GetPixel(400, 50), -2);
    set.DrawRectangle(400, 50, 410, 60, RGB(1, 2, 3));
    set.BitBlt(canvas.hdc, nullptr, 0, 0);
    set.StretchBlt(canvas.hdc, nullptr, 0, 0, 500, 120);
    kelSprite3 source;
    source.Initialize(true, 10, 10, RGB(9, 9, 9), "", -1);
    set.FillSprite(source, false);
    set.FillSprite(source, true);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 500; ++x) ASSERT_EQ(canvas.At(x, y), Backdrop(x, y));
    set.Terminate();
    // And it can be made again.
    set.Initialize(true, 437, 91, nullptr);
    EXPECT_EQ(set.CountX(), 3);
    set.DrawRectangle(400, 50, 410, 60, RGB(1, 2, 3));
    EXPECT_EQ(set.GetPixel(405, 55), static_cast<std::int32_t>(RGB(1, 2, 3)));
}

} // namespace
