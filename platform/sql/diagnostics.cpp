#include "platform/sql/diagnostics.h"

#include <sqlext.h>
#include <sqlucode.h>

#include "platform/sql/connection_string.h"
#include "platform/sql/wide_text.h"
#include "platform/text/codepage.h"

namespace sql {

std::string diagnosticText(SQLSMALLINT handleType, SQLHANDLE handle, std::string_view fallback) {
    std::string out;
    for (SQLSMALLINT record = 1;; ++record) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        std::u16string message(512, u'\0');
        SQLRETURN rc = SQLGetDiagRecW(handleType, handle, record, state, &native,
                                      reinterpret_cast<SQLWCHAR*>(message.data()),
                                      static_cast<SQLSMALLINT>(message.size()), &length);
        if (rc == SQL_SUCCESS_WITH_INFO && length >= static_cast<SQLSMALLINT>(message.size())) {
            message.assign(static_cast<std::size_t>(length) + 1, u'\0');
            rc = SQLGetDiagRecW(handleType, handle, record, state, &native,
                                reinterpret_cast<SQLWCHAR*>(message.data()),
                                static_cast<SQLSMALLINT>(message.size()), &length);
        }
        if (!SQL_SUCCEEDED(rc)) break;
        message.resize(std::min<std::size_t>(static_cast<std::size_t>(length), message.size()));
        std::u16string stateText;
        for (SQLWCHAR c : state)
            if (c) stateText += static_cast<char16_t>(c);
        if (!out.empty()) out += "; ";
        out += utf16ToCp1251(message) + " (" + utf16ToCp1251(stateText) + ")";
    }
    return out.empty() ? std::string(fallback) : out;
}

std::string redact(std::string text, const std::vector<std::string>& secrets) {
    for (const auto& secret : secrets) {
        if (secret.empty()) continue;
        for (std::size_t at = text.find(secret); at != std::string::npos;
             at = text.find(secret, at + 3))
            text.replace(at, secret.size(), "***");
    }
    return text;
}

std::vector<std::string> secretsOf(std::string_view connectionString) {
    // Longest first, so that a password inside the whole string goes with it.
    std::vector<std::string> secrets{std::string(connectionString)};
    if (const auto attributes = parseConnectionString(connectionString)) {
        for (const auto& [key, value] : *attributes) {
            const std::string k = text::upper1251(key);
            if (k == "PWD" || k == "PASSWORD") secrets.push_back(value);
        }
        return secrets;
    }
    // A string that does not parse: everything after a password keyword counts.
    const std::string upper = text::upper1251(connectionString);
    for (const char* key : {"PWD=", "PASSWORD="}) {
        const std::size_t at = upper.find(key);
        if (at != std::string::npos)
            secrets.emplace_back(connectionString.substr(at + std::string_view(key).size()));
    }
    return secrets;
}

}  // namespace sql
