// Rest, dig-in and engineering works.
#pragma once
