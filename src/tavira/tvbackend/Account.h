#pragma once

/// Null while signed out.
const char* accountGetAccountId();
