// "base2 -> base": the subset or merge tables become the collection.
#pragma once

namespace create {

// Handler of Button_b17: moves base2.db1, base2.db2 and base2.fpt to the
// collection's names, all three or none (a move a killed builder left half
// done is finished), the index files and the marks of unfinished steps of the
// old collection erased just before. Nothing is moved unless all three exist
// and none of base.db1, base.db2, base.fpt does: a stop box names the file in
// the way; nor while the subset cut's mark says the pair is not whole.
void BASE2TOBASE();

}  // namespace create
