#include <pixlark/GBCartList.h>

#include <pixlark/CartInfo.h>
#include <pixlark/Resources.h>
#include <platform/base/List.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace pixlark {

using platform::TCanvas;
using platform::TColor;

// The tab order goes under the lower-case name that forms store.
const platform::TClassInfo TGBCartList::ClassInfo = platform::MakeClassInfo<TGBCartList>(
    "TGBCartList", &platform::TWinControl::ClassInfo,
    {
        platform::TPublished<TGBCartList>::Boolean("TabStop", &TGBCartList::TabStop, &TGBCartList::TabStop, false),
        platform::TPublished<TGBCartList>::Integer("taborder", &TGBCartList::GetTabOrder, &TGBCartList::SetTabOrder,
                                                   -1),
    });

namespace {

constexpr int32_t IconSize = 12;
constexpr int32_t IconLeft = 2;
constexpr int32_t NameLeft = 16;

// Where a picture of `Length` pixels goes in `Room` pixels along one axis: centred when it fits,
// else its middle `Room` pixels.
struct TPlacement {
    int32_t Dest;
    int32_t Source;
    int32_t Size;
};

TPlacement Centre(int32_t Length, int32_t Room)
{
    if (Length <= Room)
        return {(Room - Length) / 2, 0, Length};
    return {0, (Length - Room) / 2, Room};
}

// Pen and brush in `Color`, solid: the rectangle is filled edge to edge.
void FillWith(TCanvas& Canvas, TColor Color, const platform::TRect& R)
{
    Canvas.Pen.Color = Color;
    Canvas.Brush.Color = Color;
    Canvas.Brush.Style = platform::bsSolid;
    Canvas.Rectangle(R);
}

} // namespace

TGBCartList::TGBCartList(platform::TComponent* AOwner)
    : platform::TCustomControl(AOwner), FScrollBar(new platform::TScrollBar(this))
{
    FIcon.LoadFromResourceName(HInstance(), "GBCARTICONGBC");
    Background.OnChange = [this](platform::TBitmap& Sender) { OnBackgroundChange(Sender); };
    ControlStyle = platform::csFramed | platform::csDoubleClicks;
    FScrollBar->SetVisible(false);
    FScrollBar->SetParent(this);
    FScrollBar->SetKind(platform::sbVertical);
    FScrollBar->SetCtl3D(false);
    FScrollBar->TabStop = false;
    FScrollBar->OnScroll = [this](platform::TObject* Sender, platform::TScrollCode Code, int32_t& Pos) {
        ScrollEvent(Sender, Code, Pos);
    };
    LayOut();
}

TGBCartList::~TGBCartList()
{
    // The scroll bar is a child and an owned component; free it while the list is still whole.
    delete FScrollBar;
}

void TGBCartList::Loaded()
{
    platform::TCustomControl::Loaded();
    ControlStyle = platform::csFramed | platform::csDoubleClicks;
    LayOut();
}

void TGBCartList::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight)
{
    platform::TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    LayOut();
}

void TGBCartList::CMFontChanged(platform::TMessage& Message)
{
    platform::TCustomControl::CMFontChanged(Message);
    LayOut();
}

void TGBCartList::LayOut()
{
    const int32_t w = GetWidth(), h = GetHeight();
    FBuffer.SetSize(w - 2, h - 2);
    const int32_t barWidth = FScrollBar->GetWidth();
    FScrollBar->SetBounds(w - barWidth - 1, 1, barWidth, h - 2);
    // A page step of less than one line would not move, or move backwards, in a small list.
    FScrollBar->LargeChange = std::max(GetItemsOnScreen() - 1, 1);
}

// The font's height is negative for a character height and positive for a cell height; either
// way its size sets the pitch, which is never below 4, so nothing divides by zero.
int32_t TGBCartList::Pitch() const
{
    const int64_t height = GetFont().GetHeight();
    return static_cast<int32_t>(std::min<int64_t>(4 + std::abs(height), std::numeric_limits<int32_t>::max()));
}

int32_t TGBCartList::GetItemsOnScreen() const { return GetHeight() / (Pitch() - 1); }

void TGBCartList::SetLstCart(platform::TList* List)
{
    LstCart = List;
    if (LstCart && LstCart->GetCount() > 1)
        FScrollBar->SetMax(LstCart->GetCount() - 1);
}

void TGBCartList::SetTop(int32_t Index)
{
    if (!LstCart || Index == TopItem)
        return;
    const int32_t count = LstCart->GetCount();
    TopItem = Index >= count ? count - 1 : Index < 0 ? 0 : Index;
    FScrollBar->SetPosition(TopItem);
    Paint();
}

void TGBCartList::SetSelected(int32_t Index)
{
    if (!LstCart)
        return;
    const int32_t count = LstCart->GetCount();
    Selected = Index >= count ? count - 1 : Index < 0 ? 0 : Index;
    const int32_t lines = GetItemsOnScreen();
    if (Selected < TopItem)
        SetTop(Selected);
    else if (Selected > static_cast<int64_t>(TopItem) + lines)
        SetTop(Selected - lines);
    else
        Paint();
}

void TGBCartList::OnBackgroundChange(platform::TBitmap&)
{
    FBackColor = Background.GetCanvas().GetPixels(0, 0);
    Paint();
}

void TGBCartList::KeyDown(uint16_t& Key, platform::TShiftState)
{
    if (Key == platform::VK_UP)
        SetSelected(Selected - 1);
    else if (Key == platform::VK_DOWN)
        SetSelected(Selected + 1);
    Key = 0;
}

void TGBCartList::CNKeyDown(platform::TMessage& Message) { Message.Result = 0; }

void TGBCartList::MouseDown(platform::TMouseButton, platform::TShiftState, int32_t, int32_t Y)
{
    const int64_t line = (static_cast<int64_t>(Y) - TopMargin) / Pitch() + TopItem;
    SetSelected(static_cast<int32_t>(
        std::clamp<int64_t>(line, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
}

void TGBCartList::ScrollEvent(platform::TObject*, platform::TScrollCode, int32_t& ScrollPos)
{
    SetTop(ScrollPos);
    // The bar takes ScrollPos after this returns: never a place the list could not scroll to
    // (a list that shrank since SetLstCart leaves the bar's range too long).
    if (LstCart)
        ScrollPos = TopItem;
}

void TGBCartList::Paint()
{
    const int32_t w = GetWidth(), h = GetHeight();
    TCanvas& buffer = FBuffer.GetCanvas();
    PaintBackground(buffer, w, h);
    if (LstCart && LstCart->GetCount() > 0)
        PaintLines(buffer, w, h);
    TCanvas& canvas = GetCanvas();
    PaintFrame(canvas, w, h);
    const int32_t right = FScrollBar->GetVisible() ? w - FScrollBar->GetWidth() - 1 : w - 1;
    canvas.CopyRect(platform::Rect(1, 1, right, h - 1), buffer, platform::Rect(0, 0, right - 1, h - 2));
}

void TGBCartList::PaintBackground(TCanvas& Buffer, int32_t W, int32_t H)
{
    const platform::TRect all = platform::Rect(0, 0, W, H);
    if (Background.GetEmpty()) {
        FillWith(Buffer, platform::clWhite, all);
        return;
    }
    const int32_t width = Background.GetWidth(), height = Background.GetHeight();
    if (width < W || height < H)
        FillWith(Buffer, FBackColor, all);
    const TPlacement x = Centre(width, W), y = Centre(height, H);
    Buffer.CopyRect(platform::Bounds(x.Dest, y.Dest, x.Size, y.Size), Background.GetCanvas(),
                    platform::Bounds(x.Source, y.Source, x.Size, y.Size));
}

void TGBCartList::PaintLines(TCanvas& Buffer, int32_t W, int32_t H)
{
    Buffer.Font.Assign(GetFont());
    Buffer.Pen.Color = platform::clBlack;
    Buffer.Brush.Style = platform::bsClear;
    const int32_t count = LstCart->GetCount();
    int32_t n = GetItemsOnScreen();
    if (n > count - 1) {
        n = count - 1;
        FScrollBar->Hide();
    } else if (!FScrollBar->GetVisible()) {
        FScrollBar->SetLeft(W - FScrollBar->GetWidth() - 1);
        FScrollBar->Show();
        FScrollBar->Repaint();
    }
    if (count - 1 < static_cast<int64_t>(TopItem) + n)
        n = count - 1 - TopItem;
    const int32_t pitch = Pitch();
    for (int32_t i = 0; i <= n; ++i) {
        // TopMargin is the host's: lines it moves off the buffer are not drawn, so no
        // coordinate leaves the canvas's range.
        const int64_t y = static_cast<int64_t>(i) * pitch + TopMargin + 1;
        if (y > -pitch && y < H)
            PaintLine(Buffer, W, TopItem + i, static_cast<int32_t>(y));
    }
}

void TGBCartList::PaintLine(TCanvas& Buffer, int32_t W, int32_t Item, int32_t Y)
{
    if (Item == Selected) {
        FillWith(Buffer, platform::clHighlight, platform::Rect(2, Y, W, Y + Pitch() - 1));
        Buffer.Brush.Style = platform::bsClear;
        Buffer.Font.SetColor(platform::clHighlightText);
    } else {
        Buffer.Font.SetColor(platform::clBlack);
    }
    // The host's list may hold a null entry: its line is drawn empty.
    const auto* cart = static_cast<const TCartInfo*>(LstCart->Get(Item));
    if (!cart)
        return;
    if (cart->GBCCart)
        Buffer.BrushCopy(platform::Bounds(IconLeft, Y, IconSize, IconSize), FIcon,
                         platform::Rect(0, 0, IconSize, IconSize), platform::clWhite);
    Buffer.TextOut(NameLeft, Y, cart->GetName());
}

void TGBCartList::PaintFrame(TCanvas& Canvas, int32_t W, int32_t H)
{
    Canvas.MoveTo(0, 0);
    Canvas.LineTo(0, H - 1);
    Canvas.LineTo(W - 1, H - 1);
    Canvas.LineTo(W - 1, 0);
    Canvas.LineTo(0, 0);
}

} // namespace pixlark
