// Properties and methods of controls, addressed by window name and control
// name. Addressing a window or control that does not exist is a run-time
// error. Setting a value from the program fires no handler.
#pragma once

#include <string>
#include <vector>

#include "platform/kit/grid_rows.h"
#include "platform/kit/types.h"

namespace kit {

bool controlExists(const std::string& window, const std::string& control);

// The value as text: a label's or text box's text, a button's caption, a
// combo box's displayed text, a check box's ".T." / ".F.", a list's or grid's
// current row number, an edit box's text with CR LF breaks, an image's file,
// a progress bar's position in decimal, a status bar's text. Setting a progress
// bar's position clamps it into the bar's range.
Text getValue(const std::string& window, const std::string& control);
void setValue(const std::string& window, const std::string& control, const Text& value);

double getNumber(const std::string& window, const std::string& control);
void setNumber(const std::string& window, const std::string& control, double value);
bool getChecked(const std::string& window, const std::string& control);
void setChecked(const std::string& window, const std::string& control, bool checked);

Text getCaption(const std::string& window, const std::string& control);
void setCaption(const std::string& window, const std::string& control, const Text& caption);
bool isEnabled(const std::string& window, const std::string& control);
void setEnabled(const std::string& window, const std::string& control, bool enabled);
bool isVisible(const std::string& window, const std::string& control);
void setVisible(const std::string& window, const std::string& control, bool visible);
void setFont(const std::string& window, const std::string& control, const Font& font);
void setColor(const std::string& window, const std::string& control, const Color& color);
void setBackground(const std::string& window, const std::string& control, const Color& color);
void setToolTip(const std::string& window, const std::string& control, const Text& tip);
Rect controlRect(const std::string& window, const std::string& control);
void setControlRect(const std::string& window, const std::string& control, const Rect& rect);

// Items of a combo box or list box, or the rows' first cells of a grid.
std::vector<Text> items(const std::string& window, const std::string& control);
void setItems(const std::string& window, const std::string& control,
              const std::vector<Text>& items);
void addItem(const std::string& window, const std::string& control, const Text& item);

// Rows of a combo box, list box or grid; current row from 1, 0 for none.
int rowCount(const std::string& window, const std::string& control);
int currentRow(const std::string& window, const std::string& control);
void setCurrentRow(const std::string& window, const std::string& control, int row);

// Grid rows (cells in column order, hidden columns included).
void clearRows(const std::string& window, const std::string& control);
void addRow(const std::string& window, const std::string& control, const std::vector<Text>& cells);
void setRows(const std::string& window, const std::string& control,
             const std::vector<std::vector<Text>>& rows);
// The same from rows built compactly, without a string per cell; rows of
// another width are fitted to the grid's columns.
void setRows(const std::string& window, const std::string& control, GridRows rows);
std::vector<Text> rowCells(const std::string& window, const std::string& control, int row);
Text cell(const std::string& window, const std::string& control, int row, int column);
void setCell(const std::string& window, const std::string& control, int row, int column,
             const Text& value);
// Sorts a grid by a column (from 1) as a header click does.
void sortByColumn(const std::string& window, const std::string& control, int column,
                  bool ascending);

// A progress bar's maximum; a position beyond a lowered maximum comes down to it.
int progressMaximum(const std::string& window, const std::string& control);
void setProgressMaximum(const std::string& window, const std::string& control, int maximum);

// Focus: moving it runs the focus-loss handler of the control that had it.
void setFocus(const std::string& window, const std::string& control);
std::string focusedControl(const std::string& window);  // empty: none

// Repaints the control now.
void refresh(const std::string& window, const std::string& control);

}  // namespace kit
