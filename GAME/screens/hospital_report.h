// The hospital report (phase 984) and the campaign result (phase 987).
#pragma once
#include <windows.h>

#include "screens/report_pages.h"

extern ReportPage gHospitalPage;
extern ReportPage gCampaignResultPage;

// The report file's lines joined into out (size bytes with its end); an
// absent file gives "".
void read_hospital_report(const char *path, char *out, int size);
// 1 to 5 from the mean of the finished battles' levels (3 without any).
int campaign_victory_level();
// The campaign table: battles with their levels, then the totals.
void format_campaign_result(char *out, int size);

LRESULT CALLBACK hospital_report_window_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK campaign_result_window_proc(HWND, UINT, WPARAM, LPARAM);
