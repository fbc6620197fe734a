// UPGRADE, the action of "Обновление программы": the remote version check,
// the updater's download and its signature check. Bound through actions.h.
#pragma once

namespace arv3 {

// Downloads the version file; when it announces a version above NVER and the
// user agrees, downloads the updater, checks it (checkUpdater) and, when it
// passes, sets LUPGRADE and offers to restart at once (releasing Win_1, whose
// shut-down starts the updater). Otherwise "Обновлений не найдено.". An
// updater that does not arrive whole is never checked: any updater file is
// erased, LUPGRADE cleared and the user told "Не удалось загрузить обновление.
// Попробуйте позже." for a failed download, "Обновление не загружено: файл
// обновления больше 256 МБ." for one past kUpdaterLimit, and nothing more when
// no connection was made (FTPCONNECT told it).
void UPGRADE();

// The integrity check of the downloaded updater: signed as arv3.ini's
// upgradesigner and upgraderoot require (platform/codesign). Passed: the file
// is made runnable by its owner only (0700) and true returned. Failed: the file
// is erased, LUPGRADE cleared, the user told, and false returned.
bool checkUpdater();

}  // namespace arv3
