/*
 * Runs the export's queries through one driver connection, opened only when first needed, and one
 * result area under the alias ADOQuery1, and turns driver and file failures into statuses with
 * text for the user. setConnection only records the string and drops any open connection.
 * openQuery connects on first use, so count and exportRows reuse the same handle and area.
 * exportRows walks the rows now open in that area, writing one list line into a locked list file
 * and one locked numbered picture file per row.
 */
#include "picture/core/picture_export.h"

#include "picture/core/count_query.h"
#include "picture/core/export_list.h"
#include "platform/os/locked_file.h"
#include "platform/text/codepage.h"

namespace picture {

namespace {

// count and exportRows both open their queries into this area and read the rows back from it.
constexpr int kQueryArea = 1;
constexpr const char* kQueryAlias = "ADOQuery1";

sql::Status missingColumn(std::string_view column) {
    return sql::Status::failure(std::string(kQueryAlias) + text::utf8ToCp1251(": поле '") +
                                std::string(column) + text::utf8ToCp1251("' не найдено"));
}

sql::Status fileFailure(const os::Status& status) {
    return sql::Status::failure(text::utf8ToCp1251(status.message()));
}

}  // namespace

void PictureExport::setConnection(std::string connectionString) {
    // An unchanged string keeps the open connection and its rows. Only a different string forces a
    // reconnect on the next query.
    if (connectionString == connection_) return;
    connection_ = std::move(connectionString);
    // The result areas are closed before their handle is disconnected. The disconnect status is
    // ignored, since the handle is reset either way.
    driver_.closeAll();
    if (handle_ != 0) (void)driver_.disconnect(handle_);
    handle_ = 0;
}

sql::Status PictureExport::openQuery(std::string_view query) {
    if (handle_ == 0) {
        std::string error;
        handle_ = driver_.connect(connection_, &error);
        // handle_ stays 0 after a failed connect, so the next query tries to connect again.
        if (handle_ == 0) return sql::Status::failure(error);
    }
    return driver_.open(handle_, query, kQueryArea, kQueryAlias);
}

sql::Status PictureExport::count(std::string_view countQuery, Count& out) {
    if (sql::Status s = openQuery(countQuery); !s.ok()) return s;
    const sql::ResultSet* rows = driver_.resultSet(kQueryArea);
    // cnt is read as text. For example, "5" gives Count{"5", 5}. A missing column, or a text
    // countValue rejects, fails without touching out.
    const auto cnt = rows->value("cnt");
    if (!cnt) return missingColumn("cnt");
    const auto value = countValue(*cnt);
    if (!value)
        return sql::Status::failure("'" + *cnt + text::utf8ToCp1251("' не является целым числом"));
    out = {*cnt, *value};
    return sql::Status::success();
}

sql::Status PictureExport::exportRows(std::string_view query,
                                      const std::function<void(long rows)>& afterRow) {
    if (sql::Status s = openQuery(query); !s.ok()) return s;
    sql::ResultSet* rows = driver_.resultSet(kQueryArea);
    auto list = os::LockedWriter::create(kExportList);
    if (!list) return fileFailure(list.status);
    // row counts from 1. It names the picture file and the list line, and it is the number
    // afterRow receives, so the third row reports 3.
    for (long row = 1; !rows->eof(); ++row) {
        // The picture file comes first: a row without Draw leaves it empty.
        auto picture = os::LockedWriter::create(pictureFileName(row));
        if (!picture) return fileFailure(picture.status);
        const auto draw = rows->value("Draw");
        if (!draw) return missingColumn("Draw");
        if (os::Status s = picture.value.write(*draw); !s) return fileFailure(s);
        const auto f19 = rows->value("f19");
        const auto f11 = rows->value("f11");
        if (!f19 || !f11) return missingColumn(f19 ? "f11" : "f19");
        if (os::Status s = list.value.write(exportLine(*f19, *f11, row)); !s) return fileFailure(s);
        // The next row is fetched only after this row's list line is written, so a read failure
        // leaves that line in the list.
        if (sql::Status s = rows->next(); !s.ok()) return s;
        if (os::Status s = picture.value.close(); !s) return fileFailure(s);
        // afterRow runs only after the row's picture file has closed without error.
        if (afterRow) afterRow(row);
    }
    // With no rows the loop never runs, and the list is closed empty.
    if (os::Status s = list.value.close(); !s) return fileFailure(s);
    return sql::Status::success();
}

}  // namespace picture
