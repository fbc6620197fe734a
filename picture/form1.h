// The picture export tool's one window Form1 and its export, Button1Click.
#pragma once

namespace picture {

// Entry of the tool: the settings of picture.ini, Form1 and its message loop.
void MAIN();

// Handler of Button1: the connection editor, the record count, then the
// export of the query's rows into exchange.idx and the numbered picture files
// of the current folder, logged in Memo2. Button1 is disabled while it runs;
// a failure ends it with a stop box holding the failure's text.
void Button1Click();

// The record count of the query in Memo1: the progress maximum and the line
// "Найдено N записей". False, after the stop box, when the count fails; true
// also when the query holds no " from " and nothing is counted.
bool ShowRecordCount();

}  // namespace picture
