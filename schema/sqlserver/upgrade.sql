-- Brings a repository that an earlier version installed on SQL Server to
-- this version's tables, keeping every row. Safe to run more than once:
--   sqlcmd -f 65001 -d <database> -i schema/sqlserver/upgrade.sql

-- How a layout column's numbers read ("#,##0.00"); NULL: its type's default.
IF COL_LENGTH('tblKelvoReportLayout', 'NumberFormat') IS NULL
    ALTER TABLE tblKelvoReportLayout ADD NumberFormat nvarchar(20)
GO
IF COL_LENGTH('tblKelvoReportTranspose', 'NumberFormat') IS NULL
    ALTER TABLE tblKelvoReportTranspose ADD NumberFormat nvarchar(20)
GO
