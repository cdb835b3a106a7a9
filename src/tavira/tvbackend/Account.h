#pragma once

// The player's login and the ticket that every other request carries.

void accountInit();
/// One step per tick.
void accountUpdate();

/// Null while signed out.
const char* accountGetAccountId();
/// Empties the stored login and password.
void accountClearLogin();
/// The account was signed in elsewhere.
void accountSetKicked();
