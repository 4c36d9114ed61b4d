#pragma once
// The twenty GUI styles of the bench and the panes, copied from the GUI skin current at the
// first read of any of them (inside a GUI pass, at the bench's first draw) and given flat grey
// backgrounds. Made once, together, in this order; later reads return the same styles.
#include "engine/gui/Gui.h"

namespace Kalvora {

class DiagnosticsStyles {
  public:
    static engine::GUIStyle& Window();
    static engine::GUIStyle& Header();
    static engine::GUIStyle& Title();
    static engine::GUIStyle& Toolbar();
    static engine::GUIStyle& Content();
    static engine::GUIStyle& Button();
    static engine::GUIStyle& Switch();
    static engine::GUIStyle& Slider();
    static engine::GUIStyle& SliderThumb();
    static engine::GUIStyle& CloseButton();
    static engine::GUIStyle& AnchorToolbar();
    static engine::GUIStyle& ColumnBar();
    static engine::GUIStyle& MeterBack();
    static engine::GUIStyle& MeterFill();
    static engine::GUIStyle& SectionTitle();
    static engine::GUIStyle& SmallLabelRight();
    static engine::GUIStyle& SmallLabel();
    static engine::GUIStyle& LogIcon();
    static engine::GUIStyle& LogRowEven();
    static engine::GUIStyle& LogRowOdd();
    static bool Made();
    // The next read makes them again (tests; the process keeps one set otherwise).
    static void Reset();
};

} // namespace Kalvora
