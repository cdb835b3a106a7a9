#pragma once

bool tvIsNetworkReachable();
