// The @function library: the bodies that the dispatch tables reach by opcode or extended
// function number. One include line per public header.
#pragma once

#include "core/atfunc/ataggregate.h"  // aggregates by function code and subtotals
#include "core/atfunc/atannuity.h"  // annuity @functions with optional arguments
#include "core/atfunc/atbase.h"  // base conversion
#include "core/atfunc/atbessel.h"  // Bessel functions of integer order
#include "core/atfunc/atbodies.h"  // every body the descriptor rows name
#include "core/atfunc/atbodyrows.h"  // the body of every descriptor row
#include "core/atfunc/atbondops.h"  // day counts by basis, month shifts and coupon dates of securities
#include "core/atfunc/atcell.h"  // cells as the searching and matching bodies compare them
#include "core/atfunc/atconvert.h"  // number and text conversion @functions
#include "core/atfunc/atcriteria.h"  // range-driven @functions and the database hooks
#include "core/atfunc/atcritmatch.h"  // criteria: wildcard patterns and comparisons
#include "core/atfunc/atdate.h"  // date and time @functions
#include "core/atfunc/atdateops.h"  // the date operations that the date, financial and bond bodies share
#include "core/atfunc/atdbstat.h"  // database statistics @functions
#include "core/atfunc/atdescstat.h"  // descriptive statistics, paired-range statistics and tests
#include "core/atfunc/atdiscount.h"  // discount securities, treasury bills and the coupon schedule
#include "core/atfunc/atdist.h"  // probability distributions and their inverses
#include "core/atfunc/atdistnum.h"  // gamma, beta, error functions and distribution tails in doubles
#include "core/atfunc/atfinancial.h"  // financial @functions
#include "core/atfunc/atgamma.h"  // gamma, beta, factorials and the error functions
#include "core/atfunc/athyperbolic.h"  // hyperbolic and reciprocal trigonometric functions, angles
#include "core/atfunc/atinfo.h"  // cell, workbook and application information @functions
#include "core/atfunc/atinfoservices.h"  // range objects, document properties and named values lent to them
#include "core/atfunc/atlistagg.h"  // list aggregates
#include "core/atfunc/atlogic.h"  // logical, kind-test and selection @functions
#include "core/atfunc/atlookup.h"  // lookup and reference @functions
#include "core/atfunc/atmath.h"  // mathematical @functions and decimal rounding
#include "core/atfunc/atmathargs.h"  // argument count and numeric checks of the numeric bodies
#include "core/atfunc/atorderstat.h"  // order statistics
#include "core/atfunc/atregression.h"  // regression and correlation @functions
#include "core/atfunc/atround.h"  // directed rounding and the rounding @functions
#include "core/atfunc/atsearch.h"  // searches in ranges and column letters
#include "core/atfunc/atsecurities.h"  // coupon bonds, securities paying at maturity, day counts
#include "core/atfunc/atstat.h"  // list statistics @functions
#include "core/atfunc/atstatacc.h"  // statistics accumulators and the bisection root finder
#include "core/atfunc/attext.h"  // text @functions, by character and by byte
#include "core/atfunc/atthai.h"  // Thai-language @functions
#include "core/atfunc/atunits.h"  // unit conversion

// Registers the body of every descriptor row in the dispatch tables; once, after FMEngineStartup.
void ATRegisterBodies();
