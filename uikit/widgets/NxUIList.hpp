#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/foundation/NxPoint.hpp"
#include "uikit/core/NxUIGroup.hpp"

namespace nova {

/// A paging box: its members in one row (`stacking` 0) or one column (1) from `scrollIndex` on,
/// as many as fit its stored size, with a previous arrow before the box and a next arrow after
/// it while there is something that way; the arrows' labels count what lies there. The size is
/// the list's own, never its members' bounds. Sends no events.
class NxUIList : public NxUIGroup {
public:
    static constexpr const char* kDefaultMore = "<X> more...";

    /// Arrows not given are text buttons made here; given text or sprite buttons get the
    /// scrolling click, others only placing.
    [[nodiscard]] static std::shared_ptr<NxUIList> create(
        double X = 0, double Y = 0, const std::vector<std::shared_ptr<NxSprite>>& Widgets = {}, double W = 0,
        double H = 0, const std::string& MoreString = kDefaultMore, int32_t Stacking = 1, double Spacing = 0,
        std::shared_ptr<NxPoint> PrevButtonOffset = nullptr, std::shared_ptr<NxPoint> NextButtonOffset = nullptr,
        std::shared_ptr<NxSprite> PrevButton = nullptr, std::shared_ptr<NxSprite> NextButton = nullptr);

    /// Not clamped.
    int32_t set_scrollIndex(int32_t i);
    int32_t set_stacking(int32_t s);
    double set_spacing(double f);
    std::string set_moreString(const std::string& text);
    /// Width, then height, one refresh (none while the caller holds refreshing off).
    void setSize(double w, double h);
    /// The group's add without a refresh.
    std::shared_ptr<NxSprite> safeAdd(const std::shared_ptr<NxSprite>& sprite);
    /// Scrolls by `i` members.
    void onClick(int32_t i);
    /// `moreString` with every "<X>" as `n`.
    [[nodiscard]] std::string getMoreString(int32_t n) const;
    /// Shows the members that fit from `scrollIndex` on, hides the rest and sets the arrows.
    void refreshList();

    std::shared_ptr<NxSprite> add(const std::shared_ptr<NxSprite>& sprite) override;
    bool set_visible(bool v) override;
    double set_width(double w) override;
    double set_height(double h) override;
    [[nodiscard]] double get_width() const override { return width; }
    [[nodiscard]] double get_height() const override { return height; }
    void destroy() override;

    /// Written through their setters.
    int32_t scrollIndex = 0;
    int32_t stacking = 1;
    double spacing = 0;
    std::shared_ptr<NxPoint> prevButtonOffset;
    std::shared_ptr<NxPoint> nextButtonOffset;
    /// Members only while shown.
    std::shared_ptr<NxSprite> prevButton;
    std::shared_ptr<NxSprite> nextButton;
    std::string moreString = kDefaultMore;
    int32_t amountPrevious = 0;
    int32_t amountNext = 0;
    bool _skipRefresh = true;

protected:
    NxUIList() = default;
    void initList(double X, double Y, const std::vector<std::shared_ptr<NxSprite>>& Widgets, double W, double H,
                  const std::string& MoreString, int32_t Stacking, double Spacing,
                  std::shared_ptr<NxPoint> PrevButtonOffset, std::shared_ptr<NxPoint> NextButtonOffset,
                  std::shared_ptr<NxSprite> PrevButton, std::shared_ptr<NxSprite> NextButton);

private:
    [[nodiscard]] std::shared_ptr<NxSprite> makeArrow(bool next, std::function<void()> scroll) const;
    /// Arrows made here; one not shown at destroy time is destroyed by the list itself.
    std::vector<std::shared_ptr<NxSprite>> _madeArrows;
};

}  // namespace nova
