#pragma once

// The privacy policy ("pp") and terms ("tos"), fetched in the player's language and prepared for the viewer: a line
// feed, then each page followed by two line feeds.

#include <cstdint>
#include <string>

void legalDocInit();
/// One step per tick.
void legalDocUpdate();

/// 0 while busy or while a fetched text is still held. Languages without a document of their own get English.
int32_t legalDocStart(const char* docType, const char* language);
bool legalDocIsBusy();
/// -1 for any failure.
int32_t legalDocGetError();
const char* legalDocGetDocType();
/// Null until a document has been prepared.
const char* legalDocGetText();
int32_t legalDocGetVersion();
void legalDocFreeText();

/// The document's version and its pages as above; false without a version or a text.
bool tvPrepareLegalDoc(const char* reply, int32_t& version, std::string& text);
