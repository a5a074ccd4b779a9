#!/usr/bin/python3
"""Prints what Python's csv module reads from a CSV export (";" between
fields, UTF-8 with a byte-order mark), one row a line, its fields separated
by "|". A field that reads as a number in Brazilian Portuguese (the pt_BR
locale's decimal comma) is printed as n:NUMBER with a point, exactly; any
other as s:TEXT."""
import csv
import decimal
import locale
import sys

locale.setlocale(locale.LC_NUMERIC, "pt_BR.UTF-8")


def campo(texto):
    try:
        return "n:" + str(decimal.Decimal(locale.delocalize(texto)))
    except decimal.InvalidOperation:
        return "s:" + texto


with open(sys.argv[1], encoding="utf-8-sig", newline="") as f:
    for linha in csv.reader(f, delimiter=";"):
        print("|".join(campo(c) for c in linha))
