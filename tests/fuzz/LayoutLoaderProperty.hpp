#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/NxG.hpp"
#include "platform/Error.hpp"
#include "platform/app/Trace.hpp"
#include "platform/assets/EmbeddedResources.hpp"
#include "platform/text/StringTools.hpp"
#include "platform/xml/XmlNode.hpp"
#include "uikit/core/IEventGetter.hpp"
#include "uikit/core/NxUI.hpp"
#include "uikit/core/NxUIRegion.hpp"
#include "uikit/core/U.hpp"

namespace nova::fuzz {

/// Separates the documents of one input: the layout first, then the documents "a", "b" and
/// "c" that it may include or inject.
inline constexpr char kDocumentSeparator = '\x01';
inline constexpr std::array<const char*, 3> kDocumentNames{"a", "b", "c"};

/// An owner that answers custom-widget requests in turn with nothing, regions, and layouts
/// without a document that report back to the asking layout (so that "post_load" travels
/// both ways), and custom groups with groups or with something that is no group.
class FuzzOwner : public IEventGetter {
public:
    void getEvent(const std::string&, const std::shared_ptr<NxBasic>&, const UIValue&,
                  const std::optional<UIList>&) override {
        ++events;
    }
    UIValue getRequest(const std::string& name, const std::shared_ptr<NxBasic>& sender, const UIValue& data,
                       const std::optional<UIList>&) override {
        const auto turn = requests++ % 4;
        if (name == "ui_get_group:") {
            if (turn % 2 == 0) return std::shared_ptr<NxBasic>(NxUIGroup::create());
            return std::shared_ptr<NxBasic>(NxUIRegion::create());
        }
        if (!aster::StringTools::startsWith(name, "ui_get:")) return std::monostate{};
        const auto* info = std::get_if<aster::XmlNode>(&data);
        if (turn == 0 || !info) return std::monostate{};
        if (turn == 3) {
            auto* asking = dynamic_cast<NxUI*>(sender.get());
            return std::shared_ptr<NxBasic>(NxUI::create({}, asking, asking));
        }
        return std::shared_ptr<NxBasic>(NxUIRegion::create(0, 0, U::xml_f(*info, "width", 10), U::xml_f(*info, "height", 10)));
    }
    int events = 0;
    int requests = 0;
};

/// Loads the layout of `input` with its documents, updates it and destroys it. The builder
/// logs what it cannot read and builds what it can: any error escaping it is a finding.
inline void loadLayoutDocuments(std::string_view input) {
    // Unknown elements and the like are logged; generated documents are full of them.
    static const bool quiet = [] {
        aster::Trace::set([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    static std::array<std::string, kDocumentNames.size()> documents;
    const auto pieces = aster::StringTools::split(input, std::string_view(&kDocumentSeparator, 1));
    for (std::size_t i = 0; i < documents.size(); ++i) {
        documents[i] = i + 1 < pieces.size() ? pieces[i + 1] : std::string();
        aster::EmbeddedResources::add(std::string("assets/xml/") + kDocumentNames[i] + ".xml",
                                      std::span(reinterpret_cast<const uint8_t*>(documents[i].data()), documents[i].size()));
    }
    aster::XmlNode root;
    try {
        root = aster::XmlNode::parse(pieces.empty() ? std::string() : pieces[0]);
    } catch (const aster::Error&) {
        return;  // not XML: nothing for the loader
    }
    FuzzOwner owner;
    const auto layout = NxUI::create({}, &owner);
    layout->load(root);
    layout->showThing("*", false, false);
    NxG::elapsed = 1.0 / 60;
    layout->update(NxG::elapsed);
    for (const auto& mode : root.elements("mode")) layout->setMode(U::xml_name(mode));
    layout->destroy();
}

}  // namespace nova::fuzz
