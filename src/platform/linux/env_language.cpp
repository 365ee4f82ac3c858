/*
 * Turns the locale named in the environment into a Windows language identifier. UserDefaultLangId
 * hands getenv to MessagesLocale, and the string it picks goes to LangIdFromLocale, which searches
 * a fixed table at most twice: for language and territory first, then for the language alone. Zero
 * means "no match" all the way through, so no table entry may carry it. Nothing is cached, so each
 * call reads the environment again.
 */
#include "platform/linux/env_language.h"

#include <cstdlib>
#include <string>

namespace kelvora::linux_platform {

namespace {

// Names are written with '_', never '-': SameName turns a dash into an underscore only on the
// caller's side.
struct LocaleId {
    const char* name;  // "ll_TT", or "ll" for the language's main territory
    // Example: 0x0C07 for de_AT is primary language 0x07 plus sublanguage 3 shifted left by 10
    // bits.
    uint16_t id;
};

// Windows language identifiers: primary language in the low 10 bits, sublanguage above.
constexpr LocaleId kLocales[] = {
    {"en_US", 0x0409}, {"en_GB", 0x0809}, {"en_AU", 0x0C09}, {"en_CA", 0x1009}, {"en_NZ", 0x1409},
    {"en_IE", 0x1809}, {"en_ZA", 0x1C09}, {"en_IN", 0x4009}, {"en", 0x0409},    {"de_DE", 0x0407},
    {"de_CH", 0x0807}, {"de_AT", 0x0C07}, {"de_LU", 0x1007}, {"de_LI", 0x1407}, {"de", 0x0407},
    {"fr_FR", 0x040C}, {"fr_BE", 0x080C}, {"fr_CA", 0x0C0C}, {"fr_CH", 0x100C}, {"fr_LU", 0x140C},
    {"fr", 0x040C},    {"es_ES", 0x0C0A}, {"es_MX", 0x080A}, {"es_AR", 0x2C0A}, {"es_CO", 0x240A},
    {"es_CL", 0x340A}, {"es_US", 0x540A}, {"es", 0x0C0A},    {"it_IT", 0x0410}, {"it_CH", 0x0810},
    {"it", 0x0410},    {"nl_NL", 0x0413}, {"nl_BE", 0x0813}, {"nl", 0x0413},    {"pt_BR", 0x0416},
    {"pt_PT", 0x0816}, {"pt", 0x0416},    {"sv_SE", 0x041D}, {"sv_FI", 0x081D}, {"sv", 0x041D},
    {"da_DK", 0x0406}, {"da", 0x0406},    {"nb_NO", 0x0414}, {"nb", 0x0414},    {"nn_NO", 0x0814},
    {"nn", 0x0814},    {"no_NO", 0x0414}, {"no", 0x0414},    {"fi_FI", 0x040B}, {"fi", 0x040B},
    {"is_IS", 0x040F}, {"is", 0x040F},    {"pl_PL", 0x0415}, {"pl", 0x0415},    {"cs_CZ", 0x0405},
    {"cs", 0x0405},    {"sk_SK", 0x041B}, {"sk", 0x041B},    {"hu_HU", 0x040E}, {"hu", 0x040E},
    {"sl_SI", 0x0424}, {"sl", 0x0424},    {"hr_HR", 0x041A}, {"hr", 0x041A},    {"ro_RO", 0x0418},
    {"ro", 0x0418},    {"bg_BG", 0x0402}, {"bg", 0x0402},    {"el_GR", 0x0408}, {"el", 0x0408},
    {"tr_TR", 0x041F}, {"tr", 0x041F},    {"ru_RU", 0x0419}, {"ru", 0x0419},    {"uk_UA", 0x0422},
    {"uk", 0x0422},    {"be_BY", 0x0423}, {"be", 0x0423},    {"et_EE", 0x0425}, {"et", 0x0425},
    {"lv_LV", 0x0426}, {"lv", 0x0426},    {"lt_LT", 0x0427}, {"lt", 0x0427},    {"ja_JP", 0x0411},
    {"ja", 0x0411},    {"ko_KR", 0x0412}, {"ko", 0x0412},    {"zh_CN", 0x0804}, {"zh_TW", 0x0404},
    {"zh_HK", 0x0C04}, {"zh_SG", 0x1004}, {"zh", 0x0804},    {"he_IL", 0x040D}, {"he", 0x040D},
    {"ar_SA", 0x0401}, {"ar_EG", 0x0C01}, {"ar", 0x0401},    {"th_TH", 0x041E}, {"th", 0x041E},
    {"vi_VN", 0x042A}, {"vi", 0x042A},    {"id_ID", 0x0421}, {"id", 0x0421},    {"ms_MY", 0x043E},
    {"ms", 0x043E},    {"hi_IN", 0x0439}, {"hi", 0x0439},    {"ca_ES", 0x0403}, {"ca", 0x0403},
    {"eu_ES", 0x042D}, {"eu", 0x042D},    {"gl_ES", 0x0456}, {"gl", 0x0456},
};

// ASCII only, so the result does not depend on the C locale of the process, as tolower's would.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The arguments are not interchangeable: `a` is the caller's name, where '-' counts as '_', and
// `b` is the table's. "DE-de" thus equals "de_DE".
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] == '-' ? '_' : Lower(a[i]);
        if (x != Lower(b[i]))
            return false;
    }
    return true;
}

// The first match wins. An empty name matches nothing, because no entry has an empty name.
uint16_t Lookup(std::string_view name) {
    for (const LocaleId& l : kLocales) {
        if (SameName(name, l.name))
            return l.id;
    }
    return 0;
}

}  // namespace

// Example: "de_BE.UTF-8" is cut to "de_BE", which is not listed, so the second search for "de"
// gives 0x0407.
uint16_t LangIdFromLocale(std::string_view locale) {
    // Without a '.' or '@' the search returns npos, and substr then keeps the whole name.
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (const uint16_t id = Lookup(locale); id != 0)
        return id;
    // An unlisted territory: the language's own entry ("C" and "POSIX" match none).
    return Lookup(locale.substr(0, locale.find_first_of("_-")));
}

// The result points into the string `env` returned, so it must be used before that storage
// changes.
std::string_view MessagesLocale(const std::function<const char*(const char*)>& env) {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = env(var);
        // A variable that is set but empty counts as unset, and the next one decides.
        if (v != nullptr && *v != '\0')
            return v;
    }
    return {};
}

uint16_t EnvLanguage::UserDefaultLangId() {
    return LangIdFromLocale(MessagesLocale([](const char* name) { return std::getenv(name); }));
}

}  // namespace kelvora::linux_platform
