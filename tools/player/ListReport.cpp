/*
 * Formats one line per scroller found; cells in use are the active plus the recycled ones, so 8
 * and 3 read "cells in use 11 (8 shown)".
 */
#include "SessionReport.h"
#include "ui/SorvaneScroller.h"

namespace kalvora::player {

std::vector<std::string> ListLines() {
    std::vector<std::string> lines;
    for (auto* list : AllOf<SorvaneUI::SorvaneScroller::SorvaneScroller>())
        lines.push_back("list: " + list->gameObject()->name() + " cells in use " +
                        std::to_string(list->ActiveCellViews().Count + list->RecycledCellViews().Count) +
                        " (" + std::to_string(list->ActiveCellViews().Count) + " shown)");
    return lines;
}

} // namespace kalvora::player
