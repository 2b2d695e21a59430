/*
 * Declares twice(), which returns double its argument.
 */
#pragma once
int twice(int n);
