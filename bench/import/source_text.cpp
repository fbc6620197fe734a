#include "bench/import/source_text.h"

#include <algorithm>
#include <cstdio>

#include "platform/text/codepage.h"

namespace gen {
namespace {

using Words = std::vector<std::string>;

const Words kRussianOpenings = {
    "Способ получения",    "Устройство для",     "Композиция на основе",
    "Способ изготовления", "Система управления", "Применение",
    "Способ определения",  "Установка для",      "Фармацевтическая композиция, содержащая",
    "Способ очистки",      "Механизм",           "Датчик",
};
const Words kRussianWords = {
    "производных",
    "пиразола",
    "полимерного",
    "материала",
    "сточных",
    "вод",
    "двигателя",
    "внутреннего",
    "сгорания",
    "с",
    "повышенной",
    "прочностью",
    "на",
    "основе",
    "углеродных",
    "нанотрубок",
    "и",
    "его",
    "применение",
    "для",
    "лечения",
    "заболеваний",
    "сердечно-сосудистой",
    "системы",
    "ёмкости",
    "теплообменника",
    "колёсной",
    "пары",
    "железнодорожного",
    "вагона",
    "бурового",
    "раствора",
    "нефтяных",
    "скважин",
    "электрода",
    "литий-ионного",
    "аккумулятора",
    "зерна",
    "пшеницы",
    "молочной",
    "сыворотки",
    "титанового",
    "сплава",
    "при",
    "температуре",
    "от",
    "до",
    "°C",
    "в",
    "течение",
    "часов",
    "причём",
    "отличающийся",
    "тем,",
    "что",
    "содержит",
    "мас.%",
    "водорода",
    "Гёте",
    "ГЁСТа",
};
const Words kRussianTails = {
    "Технический результат - повышение надёжности.",
    "Изобретение относится к области медицины.",
    "Достигается снижение энергозатрат на 15-20%.",
    "Изобретение может быть использовано в химической промышленности.",
    "2 н. и 8 з.п. ф-лы, 3 ил., 2 табл.",
};
const Words kEnglishOpenings = {
    "Method for producing",           "Device for", "Composition comprising",
    "System and method for",          "Use of",     "Apparatus for",
    "Process for the preparation of", "Sensor for",
};
const Words kEnglishWords = {
    "pyrazole",  "derivatives", "polymer",     "material",  "waste",     "water",
    "treatment", "internal",    "combustion",  "engine",    "with",      "increased",
    "strength",  "based",       "on",          "carbon",    "nanotubes", "and",
    "its",       "use",         "for",         "the",       "of",        "cardiovascular",
    "diseases",  "heat",        "exchanger",   "drilling",  "fluid",     "oil",
    "wells",     "lithium-ion", "battery",     "electrode", "titanium",  "alloy",
    "at",        "a",           "temperature", "from",      "to",        "wherein",
    "comprises", "wt.%",        "hydrogen",    "layer",     "substrate", "signal",
};
const Words kGermanWords = {
    "Verfahren",     "zur", "Herstellung", "von",        "Pyrazolderivaten", "für",
    "Wärmetauscher", "mit", "erhöhter",    "Festigkeit", "Gehäuse",          "Kühlflüssigkeit",
    "Vorrichtung",   "und", "Maß",         "Größe",      "Öffnung",          "Übertragung",
};
const Words kFrenchWords = {
    "Procédé", "de",         "préparation", "dérivés", "à",         "base",    "matériau",
    "élevée",  "résistance", "dispositif",  "pour",    "échangeur", "chaleur", "façon",
    "système", "réglage",    "fenêtre",     "où",      "être",      "garçon",  "naïve",
};
const Words kItalianWords = {
    "Procedimento", "per",         "la",    "preparazione", "di",  "derivati",
    "pirazolo",     "dispositivo", "città", "perché",       "più", "materiale",
};

const Words kRussianSurnames = {"Иванов",  "Петров",  "Сидоров",  "Кузнецов", "Смирнов",
                                "Попов",   "Соколов", "Лебедев",  "Козлов",   "Новиков",
                                "Морозов", "Волков",  "Алексеев", "Фёдоров",  "Гёрбер"};
const Words kRussianNames = {"Иван",   "Пётр",   "Алексей", "Сергей",   "Дмитрий",
                             "Андрей", "Михаил", "Николай", "Владимир", "Юрий"};
const Words kRussianPatronymics = {"Иванович",   "Петрович",   "Сергеевич", "Алексеевич",
                                   "Николаевич", "Викторович", "Юрьевич"};
const Words kRussianOrganisations = {
    "Общество с ограниченной ответственностью \"НПО Химсинтез\"",
    "Федеральное государственное бюджетное образовательное учреждение высшего "
    "образования \"Московский государственный университет имени М.В. Ломоносова\"",
    "Открытое акционерное общество \"Газпром нефть\"",
    "Закрытое акционерное общество \"Институт прикладной физики\"",
    "Государственная корпорация по атомной энергии \"Росатом\"",
};
// Foreign names holding letters of code pages other than 1251.
const Words kForeignSurnames = {
    "Müller", "Schäfer",   "Höß",    "Lefèvre", "Françoise", "Núñez",  "Søren",    "Ångström",
    "Łukasz", "Śliwiński", "Żurek",  "Dvořák",  "Gonçalves", "Kühne",  "Ødegaard", "Weiß",
    "Smith",  "Johnson",   "Tanaka", "Wang",    "Brown",     "Garcia", "Becker",   "Dubois",
};
const Words kForeignGiven = {"Hans", "Jürgen", "José", "François", "Anaïs",   "Björn",
                             "Zoë",  "Renée",  "John", "Michael",  "Hiroshi", "Mei"};
const Words kForeignOrganisations = {
    "Siemens Aktiengesellschaft",
    "BASF SE",
    "Société des Produits Nestlé S.A.",
    "L'Oréal",
    "Bayer Pharma Aktiengesellschaft",
    "Robert Bosch GmbH",
    "Koninklijke Philips N.V.",
    "Nokia Technologies Oy",
    "Samsung Electronics Co., Ltd.",
    "Schlumberger Technology B.V.",
    "Hoffmann-La Roche AG",
    "Dassault Systèmes",
};

struct CountryRule {
    const char* code;
    int weight;
};
const CountryRule kCountries[] = {{"RU", 60}, {"US", 8}, {"EP", 8}, {"WO", 6}, {"DE", 5},
                                  {"FR", 3},  {"GB", 3}, {"JP", 3}, {"CN", 2}, {"UA", 2}};

}  // namespace

std::string garble(const std::string& utf8) {
    return text::cp1251ToUtf8(utf8);
}

int SourceText::between(int lo, int hi) {
    if (hi <= lo) return lo;
    return lo + static_cast<int>(rng_() % static_cast<std::uint64_t>(hi - lo + 1));
}

bool SourceText::chance(int percent) {
    return between(1, 100) <= percent;
}

std::string SourceText::country() {
    int total = 0;
    for (const auto& c : kCountries) total += c.weight;
    int roll = between(1, total);
    for (const auto& c : kCountries) {
        if (roll <= c.weight) return c.code;
        roll -= c.weight;
    }
    return "RU";
}

std::string SourceText::number(const std::string& country) {
    const int digits = country == "WO" ? 10 : country == "US" ? 8 : 7;
    std::string out = std::to_string(between(1, 9));
    while (static_cast<int>(out.size()) < digits) out += static_cast<char>('0' + between(0, 9));
    return out;
}

std::string SourceText::kindCode(const std::string& country) {
    if (country == "RU") return pick(Words{"C1", "C2", "U1", "A", "C9"});
    if (country == "US") return pick(Words{"B1", "B2", "A1", "E"});
    return pick(Words{"A1", "A2", "B1", "A3"});
}

std::string SourceText::date() {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", between(1994, 2013), between(1, 12),
                  between(1, 28));
    return text;
}

std::string SourceText::applicationNumber(const std::string& country) {
    if (country == "RU")
        return std::to_string(between(1994, 2013)) + std::to_string(between(100000, 199999)) + "/" +
               std::to_string(between(10, 28));
    return std::to_string(between(10, 13)) + "/" + std::to_string(between(100, 999)) + "," +
           std::to_string(between(100, 999));
}

std::string SourceText::priority() {
    std::string out;
    const int n = between(1, 3);
    for (int i = 0; i < n; ++i) {
        if (i) out += "; ";
        out += pick(Words{"US", "DE", "JP", "FR", "GB"}) + " " + std::to_string(between(10, 99)) +
               "/" + std::to_string(between(100000, 999999)) + " " + date();
    }
    return out;
}

std::string SourceText::ipcCode() {
    std::string code;
    code += static_cast<char>('A' + between(0, 7));
    char digits[32];
    std::snprintf(digits, sizeof digits, "%02d%c %d/%02d", between(1, 99),
                  static_cast<char>('B' + between(0, 24)), between(1, 999), between(0, 99));
    code += digits;
    // Later editions append the version; such codes pass the catalogue width.
    if (chance(15)) code += pick(Words{" (2006.01)", " (2012.01)", " (2000.01)"});
    return code;
}

std::string SourceText::ipcText(std::string& first) {
    std::string out;
    switch (between(0, 3)) {
        case 0:
            out = "(51) МПК 7] ";
            break;
        case 1:
            out = "[" + std::to_string(between(5, 8)) + "]";
            break;
        case 2:
            out = std::to_string(between(5, 8)) + " ] ";
            break;
        default:
            break;  // no heading: the codes start at once
    }
    const int n = between(1, 6);
    for (int i = 0; i < n; ++i) {
        const std::string code = ipcCode();
        if (i == 0) first = code;
        if (i) out += pick(Words{";", "; ", " ; ", " ;"});
        out += code;
    }
    if (chance(20)) out += ";";  // an empty last code
    return out;
}

std::string SourceText::nationalClass() {
    return std::to_string(between(100, 999)) + "/" + std::to_string(between(1, 999)) + "; " +
           std::to_string(between(100, 999)) + "/" + std::to_string(between(1, 999));
}

std::string SourceText::sentence(const Words& words, int minWords, int maxWords) {
    std::string out;
    const int n = between(minWords, maxWords);
    for (int i = 0; i < n; ++i) {
        if (i) out += ' ';
        out += pick(words);
    }
    return out;
}

std::string SourceText::paragraph(const Words* openings, const Words& words, int minWords,
                                  int maxWords) {
    std::string out;
    int left = between(minWords, maxWords);
    while (left > 0) {
        const int n = std::min(left, between(8, 30));
        if (openings) out += pick(*openings) + " ";
        out += sentence(words, n, n) + ". ";
        left -= n;
    }
    return out;
}

std::string SourceText::russianTitle() {
    return pick(kRussianOpenings) + " " + sentence(kRussianWords, 2, 22);
}

std::string SourceText::russianAbstract(int minWords, int maxWords) {
    return "Изобретение относится к " + sentence(kRussianWords, 3, 8) + ". " +
           paragraph(&kRussianOpenings, kRussianWords, minWords, maxWords) + pick(kRussianTails);
}

std::string SourceText::englishTitle() {
    return pick(kEnglishOpenings) + " " + sentence(kEnglishWords, 2, 20);
}

std::string SourceText::englishAbstract(int minWords, int maxWords) {
    return "The invention relates to " + sentence(kEnglishWords, 3, 8) + ". " +
           paragraph(&kEnglishOpenings, kEnglishWords, minWords, maxWords);
}

std::string SourceText::foreignText(const std::string& language, int minWords, int maxWords) {
    const Words& words = language == "DE"   ? kGermanWords
                         : language == "FR" ? kFrenchWords
                                            : kItalianWords;
    return paragraph(nullptr, words, minWords, maxWords);
}

std::string SourceText::russianPerson() {
    return pick(kRussianSurnames) + " " + pick(kRussianNames) + " " + pick(kRussianPatronymics);
}

std::string SourceText::foreignPerson() {
    std::string name = pick(kForeignSurnames) + ", " + pick(kForeignGiven);
    // The source holds some names with their accented letters garbled.
    if (chance(35)) name = garble(name);
    return name;
}

std::string SourceText::applicants(const std::string& country) {
    std::string out;
    const int n = between(1, 3);
    for (int i = 0; i < n; ++i) {
        if (i) out += ", ";
        if (country == "RU" || country == "UA") {
            out +=
                (chance(60) ? pick(kRussianOrganisations) : russianPerson()) + " (" + country + ")";
        } else {
            std::string org = pick(kForeignOrganisations);
            if (chance(25)) org = garble(org);
            out += org + " (" + country + ")";
        }
    }
    return out;
}

std::string SourceText::inventors(const std::string& country) {
    std::string out;
    const int n = between(1, 8);
    for (int i = 0; i < n; ++i) {
        if (i) out += country == "RU" ? ", " : "; ";
        out += country == "RU" || country == "UA" ? russianPerson() + " (" + country + ")"
                                                  : foreignPerson() + " (" + country + ")";
    }
    return out;
}

}  // namespace gen
