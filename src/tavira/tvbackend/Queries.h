#pragma once

// Record and text queries. No request of them is ever advanced.

void recordQueryInit();
void textQueryInit();
