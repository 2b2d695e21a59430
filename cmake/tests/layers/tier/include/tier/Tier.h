/*
 * refuse() reports through host, so a presenter must be set before it is called.
 */
#pragma once
void refuse();
