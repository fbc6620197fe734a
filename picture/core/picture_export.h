// The export's database and file work, free of windows: the connection, the
// record count and the export of the rows into the numbered picture files and
// exchange.idx in the current folder. A failure comes back as a status whose
// text (code page 1251) is for the user's stop box.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/sql/driver.h"

namespace picture {

class PictureExport {
  public:
    // The connection string (code page 1251, password included) that the next
    // query connects with. A different string closes the connection and its
    // rows; the same one keeps them.
    void setConnection(std::string connectionString);

    struct Count {
        std::string text;  // the column cnt as the driver gives it
        int value = 0;
    };

    // Runs the count query and reads its column cnt. Fails on a connection or
    // query the server refuses, a result without cnt, or a cnt that is not an
    // integer.
    sql::Status count(std::string_view countQuery, Count& out);

    // Runs the query as it stands, then for each row from the first creates
    // the file draw<N>, writes the row's Draw bytes into it (none for NULL) and
    // the row's line into exchange.idx, and calls afterRow with the number of
    // rows done. Each file is replaced, never written through a link, and locked
    // while it is open: exchange.idx from its creation (after the query has
    // run) to the end. Fails on a connection or query the server refuses, a
    // row without Draw (its draw<N> then stays empty), f19 or f11, a file that cannot be created or
    // written, or a row that cannot be read; every file is then closed at once and what was written
    // stays. The query's rows and the connection stay open after.
    sql::Status exportRows(std::string_view query, const std::function<void(long rows)>& afterRow);

  private:
    sql::Status openQuery(std::string_view query);

    sql::Driver driver_;
    std::string connection_;
    int handle_ = 0;
};

}  // namespace picture
