#pragma once
// A drawable item showing one image ("img"); the pixels stay in the pack.

#include "core/ImageData.h"
#include "ui/DrawItem.h"

class CImageItem : public CDrawItem {
public:
    static constexpr int kInterfaceId = kIdImageItem;

    // Aligned left and top, size unset; then SetImage with notification.
    CImageItem(const CString& name, int32_t areaWidth, int32_t areaHeight);
    ~CImageItem() override { m_image.Clear(); }

    void* GetInterface(int id) override;
    // An empty name changes nothing and gives false. Otherwise loads the image (a name not
    // found keeps the image held before), takes its size and aligns again; with notify,
    // OnChanged. True when the item holds an image.
    bool SetImage(const CString& name, bool notify);
    // The same with a loaded record (sharing its pack data); an empty record takes the image
    // away.
    void SetImageData(const ImageData& image, bool notify);
    const ImageData& GetImage() const { return m_image; }

    void Draw(CCanvas& canvas, int32_t x, int32_t y) override;
    // "src" (the image of that path; false when none is held), "hspace" and "vspace".
    bool SetAttribute(const CString& name, const CString& value) override;

private:
    void TakeSize();

    ImageData m_image;
};
