// Runs the layout loader's fuzz entry on generated layouts: documents built from the layout
// format's element and attribute names with good and bad values of every kind (colours,
// numbers, booleans, words of each enumeration, points, lists), nested blocks and layouts,
// includes and injects among four documents (cycles included), and now and then a damaged
// byte. The builder must log what it cannot read: an error escaping it fails the run.
// Usage: layout_loader_fuzz [--seconds N] [--runs N] [--seed N]. A run that takes longer
// than the stall limit is reported as a hang with its input and aborts.
#include <cstdint>
#include <random>
#include <string>

#include "tests/fuzz/GeneratedInputDriver.hpp"

#include "tests/fuzz/LayoutLoaderProperty.hpp"

namespace {

class Generator {
public:
    explicit Generator(uint32_t seed) : random(seed) {}

    std::string input() {
        std::string text = document(0);
        for (std::size_t i = 0; i < nova::fuzz::kDocumentNames.size(); ++i) {
            text += nova::fuzz::kDocumentSeparator;
            if (pick(5) != 0) text += document(0);
        }
        // A damaged byte now and then, for the parser's failures.
        if (pick(10) == 0 && !text.empty()) text[pick(static_cast<uint32_t>(text.size()))] = static_cast<char>(pick(128));
        return text;
    }

private:
    uint32_t pick(uint32_t count) { return count == 0 ? 0 : random() % count; }
    template <std::size_t N>
    const char* one(const char* const (&items)[N]) {
        return items[pick(N)];
    }

    std::string document(int depth) {
        std::string text = "<data>";
        const uint32_t count = pick(depth == 0 ? 12 : 5);
        for (uint32_t i = 0; i < count; ++i) text += element(depth + 1);
        return text + "</data>";
    }

    std::string element(int depth) {
        static const char* const kKinds[] = {
            "definition", "default", "include", "inject", "variable", "mode", "group", "point_size",
            "screen_override", "load_if", "layout", "ui", "region", "Region", "position", "failure", "align",
            "change", "cursor", "thing", "Gadget", "button", "text", "line", "sprite", "load_if", "inject",
            "box", "chrome", "tile_test", "input_text", "checkbox", "radio_group", "num_stepper", "dropdown",
            "tab_menu", "bar", "button_toggle", "tooltip", "graphic", "param", "anchor", "objects", "bounds",
            "data", "tab", "radio", "color", "stacking", "scale",
        };
        const std::string kind = one(kKinds);
        std::string text = "<" + kind + structural(kind) + attributes();
        const bool container = kind == "load_if" || kind == "layout" || kind == "ui" || kind == "definition" ||
                               kind == "default" || kind == "mode" || kind == "button" || kind == "tab_menu" ||
                               kind == "align" || kind == "dropdown" || kind == "radio_group" || kind == "text";
        std::string body;
        if (depth < 6) {
            const uint32_t children = container ? pick(4) : pick(3) == 0 ? pick(3) : 0;
            for (uint32_t i = 0; i < children; ++i) body += pick(4) == 0 ? changeChild() : element(depth + 1);
            if (pick(6) == 0) body += " ";
        }
        if (body.empty()) return text + "/>";
        return text + ">" + body + "</" + kind + ">";
    }

    /// The attributes that tie documents together, given often enough to build chains and
    /// cycles: the documents named by includes and injects, definition names and their users.
    std::string structural(const std::string& kind) {
        static const char* const kDocuments[] = {"a", "b", "c", "A", "missing", ""};
        static const char* const kDefinitions[] = {"x", "y", "a", "layout", "ui", "thing", "default:thing", "X"};
        static const char* const kUses[] = {"x", "y", "X", "a", "none"};
        if (kind == "inject" || kind == "include") return std::string(" name=\"") + one(kDocuments) + "\"";
        if (kind == "definition" || kind == "default") return std::string(" name=\"") + one(kDefinitions) + "\"";
        if (pick(3) == 0) return std::string(" use_def=\"") + one(kUses) + "\"";
        return "";
    }

    std::string changeChild() {
        static const char* const kKinds[] = {"window", "locale", "builddef", "load_if", "anchor"};
        static const char* const kNames[] = {"800,600", "en", "windows", "linux", "", "1024,768"};
        std::string text = std::string("<") + one(kKinds) + " name=\"" + one(kNames) + "\">";
        const uint32_t changes = pick(3);
        for (uint32_t i = 0; i < changes; ++i) text += "<change" + attributes() + "/>";
        return text + "</" + std::string(text.substr(1, text.find(' ') - 1)) + ">";
    }

    std::string attributes() {
        static const char* const kNames[] = {
            "name", "id", "use_def", "group", "tags", "visible", "active", "num_id", "alpha", "x", "y", "width",
            "height", "custom", "value", "is", "aspect_ratio", "tolerance", "tolerance_plus", "tolerance_minus",
            "resolution", "builddef", "variable", "type", "send_to", "round", "color",
            "src", "slice9", "tile", "thickness", "tiles_w", "resize_ratio",
            // Colours and colour lists.
            "border_color", "background", "filled_color", "empty_color", "filled_colors", "empty_colors", "color1",
            // Numbers and whole numbers.
            "min", "max", "step", "decimals", "size", "border_size", "border_quality", "chunk_size", "rotation",
            "screen_ratio", "src_w", "src_h", "frames", "resize_ratio_x", "sort", "tiles_h", "base_tile_size",
            // Booleans.
            "checked", "percent", "smooth", "center_x", "center_y", "is_default", "resize", "grow", "shrink",
            "password_mode", "input", "toggle", "blank", "stretch_tabs", "auto_size_horizontal", "floor_to_even",
            // Words of an enumeration.
            "axis", "align", "style", "border", "force_case", "filter", "fill_direction", "stack", "back_type",
            "resize_point", "x-flush", "y-flush", "property", "compare", "toggled", "untoggled", "font",
            // Points.
            "tolerance",
        };
        static const char* const kValues[] = {
            "a", "b", "c", "A", "missing", "", "x", "thing", "g", "g,h", "screen", "*", "true", "false", "1", "0",
            "-1", "abc", "1e999", "-", ".", "NaN", "0x1F", "50%", "10pt", "800,600", "800x600", "(3 : 4)", "1.5",
            "level==1", "level>=0", "a!==b", "a==b==c", "int", "float", "string", "bool", "back", "front",
            "default:thing", "include:a", "windows", "linux", "0xFFF", "red", "-0.5", "99999999999",
            "99999999999999999999999", "1e-999",
            // Bad values of every kind beside good ones.
            "0xGGHHII", "#12", "0xff00ff00", "red,nope", "red, #00ff00", "mauve", "yes", "no", "TRUE", " 1",
            "2.5px", "1.5.2", "+3", "0x", "-0x10", "horizontal", "vertical", "diagonal", "center", "justify", "middle",
            "left_to_right", "bottom_to_top", "upwards", "upper", "u", "a_n", "alpha", "outline", "glow", "bi",
            "heavy", "ne", "mid", "nowhere", "chrome", "region", "glass", "<=", "!=", "w", "depth", "both", "hv",
            "0,x,2", "1,1,2", "3,4,5,6", "1,2,3,4,5", "-5", "7e3",
        };
        std::string text;
        const uint32_t count = pick(5);
        for (uint32_t i = 0; i < count; ++i) {
            text += " ";
            text += one(kNames);
            text += "=\"";
            text += one(kValues);
            text += "\"";
        }
        return text;
    }

    std::mt19937 random;
};

}  // namespace

int main(int argc, char** argv) {
    return nova::fuzz::runGenerated<Generator>(argc, argv, "layout loader, generated layouts loaded");
}
