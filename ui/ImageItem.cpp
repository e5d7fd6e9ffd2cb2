/*
 * Holds one image as a layout item. Loading or setting an image takes its size into the item and
 * realigns it, drawing puts it at the given origin plus the item's position, and "src" loads it
 * and centres it.
 */
#include "ui/ImageItem.h"

#include "core/Canvas.h"
#include "core/ResourceLoads.h"

CImageItem::CImageItem(const CString& name, int32_t areaWidth, int32_t areaHeight)
    : CDrawItem(areaWidth, areaHeight, kStart, kStart, Coord::kUnset, Coord::kUnset)
{
    SetImage(name, true);
}

void* CImageItem::GetInterface(int id)
{
    return id == kInterfaceId || id == CDrawItem::kInterfaceId || id == CLayoutItem::kInterfaceId ? this : nullptr;
}

void CImageItem::TakeSize()
{
    // An empty image unsets the size rather than zeroing it.
    if (m_image.IsEmpty())
        SetSize(Coord::kUnset, Coord::kUnset);
    else
        SetSize(m_image.header->Width(), m_image.header->Height());
    Align();
}

bool CImageItem::SetImage(const CString& name, bool notify)
{
    if (name.IsEmpty())
        return false;
    if (LoadImageRes(name, m_image))
        TakeSize();
    // The change is reported even when the load failed.
    if (notify)
        OnChanged();
    return !m_image.IsEmpty();
}

void CImageItem::SetImageData(const ImageData& image, bool notify)
{
    m_image = image;
    TakeSize();
    if (notify)
        OnChanged();
}

void CImageItem::Draw(CCanvas& canvas, int32_t x, int32_t y)
{
    canvas.DrawImage(x + GetPosition().GetX(), y + GetPosition().GetY(), m_image);
}

bool CImageItem::SetAttribute(const CString& name, const CString& value)
{
    if (name.CompareNoCase("src") != 0)
        return SetSpaceAttribute(name, value);
    if (!SetImage(value, false))
        return false;
    // The area takes the image's size unless both its width and height are already set.
    if (!HasAreaWidth() || !HasAreaHeight())
        FitAreaToSize();
    SetAlign(kCentre, kCentre);
    return true;
}
