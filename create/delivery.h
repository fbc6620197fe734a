// The delivery step (Button_b04): the settings tables erased, the card
// template and the end-user programs written out of the resources, their
// dates set, and the settings tables created afresh; and the dates alone
// (Button_b18).
#pragma once

namespace create {

// A copy into the collection that did not finish (copyUnfinished) gets a stop
// box and nothing else. Otherwise opens Win_cr; "Да" runs DEL_OUTBASE,
// CR_DOCTEMPLATE, CR_STARTER, CR_DOCVIEW, CR_ARV3, SET_TIME, CREATESET,
// CREATEBS and DOCSET, going on past a failure, and then shows one stop box
// "Не удалось записать файлы: ..." naming every file that could not be erased,
// written or created; "Нет" changes nothing.
void CR_OUTFILES();

// Resources 1002 to 1005 written whole to TEKDIR + "doctemplate.htm",
// "starter.exe", "docview.exe" and "arv3.exe" (programs executable); false
// when the file could not be written, which leaves an old one as it was.
bool CR_DOCTEMPLATE();
bool CR_STARTER();
bool CR_DOCVIEW();
bool CR_ARV3();

// The fixed dates of the delivered files that exist (delivery_files.h).
void SET_TIME();

}  // namespace create
