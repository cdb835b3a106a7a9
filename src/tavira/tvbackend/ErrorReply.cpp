#include "tavira/tvbackend/BackEnd.h"
#include "tavira/tvbackend/Util.h"

#include <cstring>

namespace {

struct ErrorPair {
    const char* code;
    const char* detail; ///< "*" matches any.
    int32_t error;
};

// First match wins, so the catch-all rows come last.
constexpr ErrorPair kErrorPairs[] = {
    {"AlreadyExists", "EmailOrNickname", kTvEmailOrNicknameTaken},
    {"AlreadyExists", "Nickname", kTvNicknameTaken},
    {"AlreadyExists", "Email", kTvEmailTaken},
    {"DoesNotExist", "PlayerAccount", kTvNoPlayerAccount},
    {"DoesNotExist", "VorlanAccount", kTvNoVorlanAccount},
    {"DoesNotExist", "Email", kTvNoSuchEmail},
    {"OutOfRange", "Age", kTvAgeOutOfRange},
    {"OutOfRange", "AgeLocale", kTvAgeLocaleOutOfRange},
    {"OutOfRange", "NicknameLength", kTvNicknameLength},
    {"OutOfRange", "PasswordLength", kTvPasswordLength},
    {"Profane", "Nickname", kTvProfaneNickname},
    {"AuthenticationFailed", "Ticket", kTvBadTicket},
    {"AuthenticationFailed", "Password", kTvBadPassword},
    {"AuthenticationFailed", "LoginAttempts", kTvTooManyLoginAttempts},
    {"AuthenticationFailed", "InvalidCredentials", kTvBadPassword},
    {"SystemError", "SendEmail", kTvEmailNotSent},
    {"NotAllowed", "MaxEmailsReached", kTvTooManyEmails},
    {"InvalidArgument", "Email", kTvInvalidEmail},
    {"InvalidArgument", "Nickname", kTvInvalidNickname},
    {"AlreadyExists", "PLATE_ALREADY_EXISTS", kTvPlateTaken},
    {"Profane", "licensePlateText", kTvProfanePlate},
    {"Profane", "Text", kTvProfaneText},
    {"InvalidArgument", "dob", kTvInvalidBirthDate},
    {"InvalidArgument", "Password", kTvInvalidPassword},
    {"InvalidArgument", "*", kTvInvalidArgument},
    {"Redundant", "*", kTvRedundant},
};

constexpr size_t kAttrMax = 63;

} // namespace

int32_t tvMapErrorReply(const char* reply) {
    char code[kAttrMax + 1] = {};
    char detail[kAttrMax + 1] = {};
    if (reply == nullptr || tvXmlAttr(reply, "Code", code, kAttrMax) == nullptr ||
        tvXmlAttr(reply, "CodeEx", detail, kAttrMax) == nullptr) {
        return kTvFailed;
    }
    tvLog("*** Error: %s.%s", code, detail);
    for (const ErrorPair& row : kErrorPairs) {
        if (std::strcmp(row.code, code) == 0 &&
            (std::strcmp(row.detail, "*") == 0 || std::strcmp(row.detail, detail) == 0)) {
            return row.error;
        }
    }
    return kTvFailed;
}
