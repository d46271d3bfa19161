// Owners for GDI objects and contexts, so that every early return and exception frees them, and
// a selection that puts the context's previous object back when it ends.
// Covers: the caller's side of DeleteObject, DeleteDC and SelectObject (not Windows calls).
#pragma once

#include "platform/gdi/Gdi.h"

#include <memory>

namespace platform {

struct DeleteGdiObject {
    void operator()(GdiObject* object) const { DeleteObject(object); }
};
template <class T> using GdiPtr = std::unique_ptr<T, DeleteGdiObject>;

struct DeleteDeviceContext {
    void operator()(DeviceContext* dc) const { DeleteDC(dc); }
};
using DcPtr = std::unique_ptr<DeviceContext, DeleteDeviceContext>;

// Puts an object into a context for the lifetime of this value and takes it out again, so that
// the object can be deleted afterwards.
class Selection {
public:
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
    ~Selection() { SelectObject(dc_, old_); }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

} // namespace platform
