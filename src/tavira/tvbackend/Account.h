#pragma once

// The player's login and the ticket that every other request carries. Other modules never sign in themselves: they
// ask for the ticket in their step, and either get it or are told to wait.

#include <cstdint>

/// The reply elements of a sign-in, in the order they are kept. A missing element leaves its slot null.
enum TvTicketField : int32_t {
    kTvTicketText = 0,
    kTvTicketPosixTime = 1,
    kTvTicketSecsUntilExpiration = 2,
    kTvTicketRegion = 3,
    kTvTicketPlayerAccountId = 4,
    kTvTicketVorlanId = 5, ///< The account id; only letters, digits, "-" and "_" are accepted.
    kTvTicketAge = 6,
    kTvTicketAvatarUrl = 7,
    kTvTicketCountryCode = 8,
    kTvTicketEmail = 9,
    kTvTicketNickname = 10,
    kTvTicketPrivileges = 11,
    kTvTicketFieldsRead = 12,
    kTvTicketSlots = 16, ///< 12 to 15 stay null.
};

/// Heap copies of the sign-in reply's texts.
struct TvTicket {
    char* fields[kTvTicketSlots] = {};
};

void accountInit();
/// One step per tick.
void accountUpdate();

/// Stores the login (an e-mail address or a nickname) and the password, each cut to 63 characters; the same pair
/// again changes nothing, a new one makes the next ticket request sign in at once. Always 1.
int32_t accountSetCredentials(const char* login, const char* password);
void accountClearErrors();
/// Empties the stored login and password.
void accountClearLogin();
void accountFreeTicket();
/// 0 while busy or cooling down after a sign-in.
int32_t accountCreate(const char* email, const char* password, const char* nickname, const char* dateOfBirth,
                      int32_t newsletter, const char* countryCode);
int32_t accountRequestResetPassword(const char* email);
bool accountIsBusy();
int32_t accountGetError();

/// The ticket, or null: with `failed` clear, ask again next tick (a sign-in may have started); with it set, the
/// sign-in failed and `accountGetError` says why.
const TvTicket* accountGetTicket(bool* failed);
/// One text of the held ticket, without starting anything; null when absent.
const char* accountTicketField(TvTicketField field);

/// Null while signed out.
const char* accountGetAccountId();
/// The account was signed in elsewhere.
void accountSetKicked();
/// Whether the account was signed in elsewhere since the last call.
int32_t accountTakeKicked();
