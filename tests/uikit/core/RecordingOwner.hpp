#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "UIFixture.hpp"
#include "platform/text/StringTools.hpp"
#include "uikit/core/IEventGetter.hpp"
#include "uikit/core/U.hpp"

namespace nova::test {

/// A layout's owner that records every event and request in order and answers custom-widget
/// requests ("ui_get:" + kind) as the toolkit's widgets will: with a new sprite widget, sized
/// by the resolved element's "width" and "height".
class RecordingOwner : public IEventGetter {
public:
    struct Call {
        std::string name;
        std::shared_ptr<NxBasic> sender;
        UIValue data;
        std::optional<UIList> params;
    };

    void getEvent(const std::string& name, const std::shared_ptr<NxBasic>& sender, const UIValue& data,
                  const std::optional<UIList>& params) override {
        events.push_back({name, sender, data, params});
        log.push_back("event " + name);
    }

    UIValue getRequest(const std::string& name, const std::shared_ptr<NxBasic>& sender, const UIValue& data,
                       const std::optional<UIList>& params) override {
        requests.push_back({name, sender, data, params});
        log.push_back("request " + name);
        if (answer) return answer(name, data);
        if (!aster::StringTools::startsWith(name, "ui_get:")) return std::monostate{};
        const auto* info = std::get_if<aster::XmlNode>(&data);
        if (!info) return std::monostate{};
        auto widget = FakeWidget::create(0, 0, U::xml_f(*info, "width", 10), U::xml_f(*info, "height", 10));
        made.push_back(widget);
        return std::shared_ptr<NxBasic>(widget);
    }

    /// The resolved element of the n-th request.
    [[nodiscard]] aster::XmlNode requestData(std::size_t n) const {
        return std::get<aster::XmlNode>(requests.at(n).data);
    }

    std::vector<std::string> log;
    std::vector<Call> events;
    std::vector<Call> requests;
    std::vector<std::shared_ptr<FakeWidget>> made;
    /// Replaces the default answers when set.
    std::function<UIValue(const std::string& name, const UIValue& data)> answer;
};

}  // namespace nova::test
