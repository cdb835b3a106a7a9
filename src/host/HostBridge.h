#pragma once

// How the game reaches the host and the account service without knowing either.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

enum class GameLanguage : int32_t;

namespace TvServices {
class TvServicesCloudDelegate;
}

/// Makes the window the render target.
void Host_BindBackBuffer();
void Host_OpenUrl(std::string_view url);

bool Account_IsSignedIn();
bool Account_IsNetworkReachable();
/// Nothing while signed out.
std::optional<std::string> Account_GetAccountId();
bool Account_IsGuiActive();
/// Hands over to the account screens.
void Account_ReturnToGui(bool signOut, GameLanguage language);
void Account_OnSignedIn();
/// Asks which saves the cloud holds. The answer goes to the cloud-save delegate.
void Account_StartCloudSync();

// Cloud slots are 0 and 1.
/// The bytes must stay until the transfer has ended. False when the service is busy and did not take them.
bool CloudSave_Upload(std::span<const uint8_t> file, int32_t cloudSlot);
void CloudSave_Download(int32_t cloudSlot);
void CloudSave_SetDelegate(TvServices::TvServicesCloudDelegate* delegate);
