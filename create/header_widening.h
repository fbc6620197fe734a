// "tmp_incut() - 1.56": the collection header rebuilt with 100-character name
// fields.
#pragma once

namespace create {

// Handler of Button_b19: closes all tables, rebuilds base.set as base2.set
// (NAME and NAME2 100 wide; NAME, B_COUNT, L_ISLB, NV and NAME2 kept) and puts
// it in place in one rename. Shows nothing when it succeeds; a header without
// the five fields or its record is left as it is, with a stop box. A missing
// base.set ends the program through the error handler.
void TMP_INCUT();

}  // namespace create
