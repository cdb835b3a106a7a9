#pragma once

/// Hands the back end the data that identify the title. The secret is lent for one use at a time.
class TvTitleSecretProvider {
public:
    /// A malloc'd cell holding one pointer to the secret's text; null when the title has no secret. Give it back to
    /// `releaseTitleSecret`.
    virtual const char** getTitleSecret() = 0;
    /// Frees the cell; null does nothing.
    virtual void releaseTitleSecret(const char** cell) = 0;
    virtual const char* getTitleName() = 0;
    virtual const char* getPlatform() = 0;
    virtual const char* getTitleVersion() = 0;

protected:
    ~TvTitleSecretProvider() = default;
};
