// BROWSER_2, the card display of a result row: the card page and picture
// written into the card folder and the viewer started for them, or, in the
// delete mode, the document marked deleted. Bound as the row action of
// Grid_1 (actions.h).
#pragma once

#include <optional>

namespace arv3 {

// NPAR is the grid's selected row (from 1); the record number is read from
// the row's hidden fourth cell. False when no list is shown (NLENMAS 0: no
// file is touched), true after a card or the delete mode's question, nothing
// while the collection chooser has the tables closed.
//
// A card: the earlier card pictures are erased, the picture and page of the
// record written, the viewer started without activating it; with earlier
// viewers kept it is listed in doc.set, otherwise the previous viewer is
// closed once the new one has been started. A page that cannot be written
// (a full disk, a folder closed to writing) is told in a stop box and starts
// no viewer.
//
// Delete mode: "Удалить эту запись?" with No as default; Yes marks the record
// and its upper-case twin deleted. On a read-only medium it refuses with a
// message and changes nothing.
std::optional<bool> BROWSER_2(int NPAR);

}  // namespace arv3
