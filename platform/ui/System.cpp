/*
 * Answers the tick count, the window metrics and the frame fonts for the controls. The screen size
 * is read through Screen, which must exist by then; the other metrics are constants.
 */
#include <platform/graphics/Gdi.h>
#include <platform/ui/Screen.h>
#include <platform/ui/System.h>

#include <ctime>
#include <utility>

namespace platform {

namespace {

std::function<uint32_t()>& TickCountSource()
{
    // Being local, the source is constructed on first use, whatever the order of static
    // initialisation.
    static std::function<uint32_t()> source;
    return source;
}

} // namespace

void SetTickCountSource(std::function<uint32_t()> Source) { TickCountSource() = std::move(Source); }

uint32_t GetTickCount()
{
    if (TickCountSource())
        return TickCountSource()();
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    // Computed in 64 bits, then cut to 32, which gives the wrap: 5 s and 250000000 ns make 5250.
    return static_cast<uint32_t>(static_cast<uint64_t>(t.tv_sec) * 1000u + static_cast<uint64_t>(t.tv_nsec) / 1000000u);
}

int32_t GetSystemMetrics(int32_t Index)
{
    switch (Index) {
    case SM_CXSCREEN: return Screen->GetWidth();
    case SM_CYSCREEN: return Screen->GetHeight();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL: return 16;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 19;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    default: return 0;
    }
}

void GetNonClientFont(TNonClientFont Which, TFont& Font)
{
    NONCLIENTMETRICSA metrics;
    metrics.cbSize = sizeof(metrics);
    // Font stays untouched on a value beyond the enum or a failed query.
    if (Which > ncfMessage || !SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        return;
    // Indexed by Which, so the order must match TNonClientFont.
    const LOGFONTA* fonts[] = {&metrics.lfCaptionFont, &metrics.lfSmCaptionFont, &metrics.lfMenuFont,
                               &metrics.lfStatusFont, &metrics.lfMessageFont};
    const LOGFONTA& font = *fonts[Which];
    if (font.lfFaceName[0])
        Font.SetHandle(CreateFontIndirectA(font));
}

} // namespace platform
