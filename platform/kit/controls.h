// Controls of a window, each with a name unique in its window. Adding a
// control to a window that does not exist, or a name that the window already
// holds, is a run-time error.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/kit/field_binding.h"
#include "platform/kit/types.h"

namespace kit {

struct LabelSpec {
    std::string name{};
    Rect rect{};  // a width of 0: as wide as the text, then and after each new text
    Text value{};
    std::optional<Font> font{};
    bool bold = false;
    bool italic = false;
    std::optional<Color> color{};  // text colour
    std::optional<Color> background{};
    Align align = Align::Left;
    Action action{};  // click action; none: a plain label
    Text toolTip{};
};

struct ButtonSpec {
    std::string name{};
    Rect rect{};
    Text caption{};
    Action action{};
    bool ownerDrawn = false;
    std::optional<Font> font{};
    Text toolTip{};
};

struct CheckBoxSpec {
    std::string name{};
    Rect rect{};
    Text caption{};
    bool value = false;
    std::shared_ptr<FieldBinding> field{};  // shows the field's value at definition
    bool saveOnChange = false;              // writes the field on every change
    Action onChange{};
    Action onLostFocus{};
    std::optional<Font> font{};
};

// A text box; numeric boxes take digits, a sign and a decimal point only.
struct TextBoxSpec {
    std::string name{};
    Rect rect{};
    Text value{};
    bool numeric = false;
    bool digitsOnly = false;  // numeric: digits alone, no sign or point
    int maxLength = 0;        // 0: no limit
    Align align = Align::Left;
    bool password = false;
    bool readOnly = false;
    bool upperCase = false;
    std::optional<Color> color{};
    std::optional<Color> background{};
    std::shared_ptr<FieldBinding> field{};
    bool saveOnChange = false;
    Action onChange{};  // the user changed the text
    Action onLostFocus{};
    Action onEnter{};
    std::optional<Font> font{};
};

// An editable combo box: its value is the displayed text.
struct ComboBoxSpec {
    std::string name{};
    Rect rect{};
    std::vector<Text> items{};
    int selected = 0;        // item from 1 shown at start; 0: none
    int dropHeight = 0;      // height of the dropped-down list; 0: default
    bool upperCase = false;  // text shown and returned in upper case while typed
    bool masked = false;     // the text shown as a password
    Action onChange{};       // typing or picking an item
    Action onLostFocus{};
    Action onEnter{};
    std::optional<Font> font{};
};

// A multi-line edit box; its value keeps CR LF line breaks.
struct EditBoxSpec {
    std::string name{};
    Rect rect{};
    Text value{};
    bool readOnly = false;
    Action onChange{};
    std::optional<Font> font{};
    bool noScrollBars = false;  // long text wraps and scrolls with the cursor only
};

// A list box; its value is the selected row (from 1, 0: none).
struct ListBoxSpec {
    std::string name{};
    Rect rect{};
    std::vector<Text> items{};
    int selected = 0;
    Action onChange{};
    Action onDblClick{};
    Action onEnter{};
    std::optional<Font> font{};
};

struct GridColumn {
    Text header{};
    int width = 100;  // 0 hides the column
    Align align = Align::Left;
    bool sortable = false;  // a header click sorts by this column's text
    bool checkBox = false;  // cells are ".T." / ".F.", toggled by Space or double click
    bool hidden = false;
    Text footer{};  // shown below the rows when any column has one, aligned like the cells
};

// A grid of text rows; its value is the current row (from 1, 0: none).
struct GridSpec {
    std::string name{};
    Rect rect{};
    std::vector<GridColumn> columns{};
    std::vector<std::vector<Text>> rows{};
    int selected = 0;
    Action onChange{};  // the user moved the current row
    Action onDblClick{};
    Action onEnter{};
    // A check-box cell was toggled by the user: row from 1, column from 1.
    std::function<void(int row, int column, bool checked)> onToggle{};
    std::optional<Font> font{};
    int rowHeight = 0;                 // pixels; 0: the style's default
    int headerHeight = 0;              // pixels; 0: the style's default
    int footerHeight = 0;              // pixels of the footer row; 0: the header's height
    bool wheelOneRow = false;          // the mouse wheel scrolls one row a notch
    std::optional<Color> gridColor{};  // colour of the grid lines; unset: the style's
};

// A progress bar; its value is the position, kept within minimum..maximum.
struct ProgressBarSpec {
    std::string name{};
    Rect rect{};
    int minimum = 0;
    int maximum = 100;
    int position = 0;
    Text toolTip{};
};

// A status bar along a window's edge, without panels; its value is the text
// it shows.
struct StatusBarSpec {
    std::string name{};
    Rect rect{};
    Text value{};
    Text toolTip{};
    std::optional<Font> font{};
};

struct ImageSpec {
    std::string name{};
    Rect rect{};
    std::string file{};  // in the current folder; missing: an empty image
    bool stretch = true;
};

void addLabel(const std::string& window, const LabelSpec& spec);
void addButton(const std::string& window, const ButtonSpec& spec);
void addCheckBox(const std::string& window, const CheckBoxSpec& spec);
void addTextBox(const std::string& window, const TextBoxSpec& spec);
void addComboBox(const std::string& window, const ComboBoxSpec& spec);
void addEditBox(const std::string& window, const EditBoxSpec& spec);
void addListBox(const std::string& window, const ListBoxSpec& spec);
void addGrid(const std::string& window, const GridSpec& spec);
void addImage(const std::string& window, const ImageSpec& spec);
void addProgressBar(const std::string& window, const ProgressBarSpec& spec);
void addStatusBar(const std::string& window, const StatusBarSpec& spec);

// Writes the bound controls' values into their fields: one control, or every
// bound control of the window.
void save(const std::string& window, const std::string& control);
void saveAll(const std::string& window);

}  // namespace kit
